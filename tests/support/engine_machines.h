// Machines other than the design's for the engine's tests: each every form of the trial loop
// accepts, plus one none of the composed-map forms can run. Chances are chosen so that no two lie
// in the same 1/32 of the draws and none lies within 1/8192 above a multiple of 1/32: what the
// fast forms need (their load-time checks decline a machine otherwise).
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

// A chance that rises with the level: only the scalar form can run it.
inline const Machine kRisingChances = handMachine({
    {0.40, 0, false, 1},
    {0.80, 0, true, 2},
    {0.20, 1, false, 3},
    {0.0, 0, true, 4},
});

}  // namespace enhance
