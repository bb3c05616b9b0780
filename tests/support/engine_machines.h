// Machines other than the design's for the engine's tests and benchmarks, each of which every form
// of the trial loop accepts: distinct chances, repeated ones, chances crowded within 1/32 of the
// draws or on a multiple of it, and chances that rise with the level.
#pragma once

#include "simulator/rules/machine.h"
#include "support/hand_machines.h"

namespace enhance {

// 20 levels (+0..+19) of mixed rules: stays, drops, resets to +0 and losses of the piece with
// the replacement at +0 or higher; chances never rise. Too tall for the scalar form's packed
// failure constant, so that form takes its plain attempt.
inline const Machine kTwentyLevels = handMachine({
    {1.0, 0, false, 1},     // +0
    {1.0, 0, false, 2},     // +1
    {0.97, 2, false, 3},    // +2 stays
    {0.93, 2, false, 3},    // +3 drops
    {0.90, 4, false, 4},    // +4 stays
    {0.85, 4, false, 5},    // +5 drops
    {0.80, 0, false, 6},    // +6 resets
    {0.76, 0, true, 7},     // +7 loses the piece
    {0.70, 7, false, 8},    // +8 drops
    {0.65, 5, true, 9},     // +9 loses the piece, the replacement at +5
    {0.60, 0, false, 10},   // +10 resets
    {0.55, 11, false, 11},  // +11 stays
    {0.51, 8, true, 12},    // +12 loses, replacement at +8
    {0.45, 12, false, 13},  // +13 drops
    {0.40, 0, true, 14},    // +14 loses
    {0.35, 0, false, 15},   // +15 resets
    {0.30, 10, true, 16},   // +16 loses, replacement at +10
    {0.26, 16, false, 17},  // +17 drops
    {0.20, 0, true, 18},    // +18 loses
    {0.0, 0, true, 19},     // +19, the top
});

// Every failure loses the piece; the replacements start at various levels.
inline const Machine kEveryFailureLoses = handMachine({
    {0.90, 0, true, 2},
    {0.80, 0, true, 3},
    {0.70, 1, true, 4},
    {0.60, 2, true, 5},
    {0.45, 3, true, 6},
    {0.30, 0, true, 7},
    {0.0, 0, true, 8},
});

// The smallest machine: +0..+2.
inline const Machine kTwoLevelsDropping = handMachine({
    {0.60, 0, false, 3},
    {0.35, 0, true, 5},
    {0.0, 1, true, 7},
});

// Chances repeated and crowded as real tables have them: two levels at 0.3 and one at 0.29 (one
// 1/32 of the draws holds all three), two at 0.1, 0.75 and 0.5 on multiples of 1/32, 0.02 below
// the first 1/32.
inline const Machine kRepeatedChances = handMachine({
    {1.0, 0, false, 1},     // +0
    {1.0, 0, false, 2},     // +1
    {0.97, 2, false, 3},    // +2 stays
    {0.93, 2, false, 3},    // +3 drops
    {0.90, 4, false, 4},    // +4 stays
    {0.85, 4, false, 5},    // +5 drops
    {0.80, 0, false, 6},    // +6 resets
    {0.75, 0, true, 7},     // +7 loses the piece
    {0.70, 7, false, 8},    // +8 drops
    {0.65, 5, true, 9},     // +9 loses, the replacement at +5
    {0.60, 0, false, 10},   // +10 resets
    {0.50, 11, false, 11},  // +11 stays
    {0.45, 8, true, 12},    // +12 loses, replacement at +8
    {0.30, 12, false, 13},  // +13 drops
    {0.30, 0, true, 14},    // +14 loses
    {0.29, 14, false, 15},  // +15 drops
    {0.10, 10, true, 16},   // +16 loses, replacement at +10
    {0.10, 16, false, 17},  // +17 drops
    {0.02, 17, true, 18},   // +18 loses, replacement at +17
    {0.0, 0, true, 19},     // +19, the top
});

// Chances on the edges of the fast forms' classification: just above a multiple of 1/32 (a zero
// byte under the bucket bits), on multiples of 1/32, five distinct ones within one 1/32, and one
// below 1/8192 (all of its draws' 13 top bits zero).
inline const Machine kEdgeChances = handMachine({
    {1.0, 0, false, 1},      // +0
    {0.5001, 0, false, 2},   // +1
    {0.5, 1, false, 3},      // +2
    {0.31, 2, false, 3},     // +3
    {0.30, 3, false, 4},     // +4
    {0.295, 4, true, 4},     // +5
    {0.29, 2, false, 5},     // +6
    {0.285, 6, false, 5},    // +7
    {0.03125, 0, true, 6},   // +8
    {0.00005, 8, false, 6},  // +9
    {0.0, 0, true, 7},       // +10, the top
});

// The machine with the `crowded` levels below the top at ..., 0.4%, 0.2%: all within the first
// 1/32 of the draws, one in the bucket's table and the rest loose.
inline Machine crowdedBelowOneIn32(const Machine& machine, int32_t crowded) {
  Machine m = machine;
  for (int32_t i = 0; i < crowded; ++i)
    m.levels[m.top - crowded + i].successChance = 0.002 * (crowded - i);
  return m;
}

// A honing table: pairs of equal chances falling to half a percent, failures that keep the level
// but for a few drops; four distinct chances below the first 1/32 of the draws.
inline const Machine kHoning = handMachine({
    {1.0, 0, false, 1},     // +0
    {1.0, 0, false, 1},     // +1
    {0.45, 2, false, 2},    // +2
    {0.45, 3, false, 2},    // +3
    {0.30, 4, false, 3},    // +4
    {0.30, 4, false, 3},    // +5 drops
    {0.15, 5, false, 4},    // +6 drops
    {0.15, 7, false, 4},    // +7
    {0.10, 8, false, 5},    // +8
    {0.10, 9, false, 5},    // +9
    {0.05, 9, false, 6},    // +10 drops
    {0.04, 11, false, 6},   // +11
    {0.03, 12, false, 7},   // +12
    {0.03, 12, false, 7},   // +13 drops
    {0.015, 14, false, 8},  // +14
    {0.01, 15, false, 8},   // +15
    {0.005, 16, false, 9},  // +16
    {0.0, 0, false, 9},     // +17, the top
});

// 20 levels whose chances fall, then rise from +11 to +13 (a stretch where the game helps), with
// +14 back at +10's chance.
inline const Machine kRisingTwenty = handMachine({
    {1.0, 0, false, 1},     // +0
    {1.0, 0, false, 2},     // +1
    {0.97, 2, false, 3},    // +2 stays
    {0.93, 2, false, 3},    // +3 drops
    {0.90, 4, false, 4},    // +4 stays
    {0.85, 4, false, 5},    // +5 drops
    {0.80, 0, false, 6},    // +6 resets
    {0.76, 0, true, 7},     // +7 loses the piece
    {0.70, 7, false, 8},    // +8 drops
    {0.65, 5, true, 9},     // +9 loses, the replacement at +5
    {0.40, 0, false, 10},   // +10 resets
    {0.45, 11, false, 11},  // +11 stays, rises
    {0.55, 8, true, 12},    // +12 loses, rises
    {0.62, 12, false, 13},  // +13 drops, rises
    {0.40, 0, true, 14},    // +14 loses
    {0.35, 0, false, 15},   // +15 resets
    {0.30, 10, true, 16},   // +16 loses, replacement at +10
    {0.26, 16, false, 17},  // +17 drops
    {0.20, 0, true, 18},    // +18 loses
    {0.0, 0, true, 19},     // +19, the top
});

// A chance that rises with the level, on the smallest scale.
inline const Machine kRisingChances = handMachine({
    {0.40, 0, false, 1},
    {0.80, 0, true, 2},
    {0.20, 1, false, 3},
    {0.0, 0, true, 4},
});

}  // namespace enhance
