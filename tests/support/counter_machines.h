// Machines with counters (rising chance, pity, chance time) built in code for the tests and
// benchmarks. For the engine, each beside its twin of the same levels without them: a honing
// ladder whose chance rises with each failure up to a cap, with pity, and a small
// star-force-like machine with chance time and destroy chances. For the analysis, three small
// ones, each with the edge it exercises, and one as large as a rules file may make.
#pragma once

#include <algorithm>
#include <cstdint>

#include "simulator/rules/machine.h"
#include "support/hand_machines.h"

namespace enhance {

// 20 levels (+0..+19) in the manner of Lost Ark's honing: base chances falling from 0.6 at +0 to
// 0.1 at +18, failures staying at the level. With counters, each failure in a row adds a tenth
// of the base, up to twice the base (at most 1), and pity comes after 10 failures at +0 rising
// to 20 at +18.
inline Machine honingLadder(bool withCounters) {
  Machine machine{};
  machine.top = 19;
  for (int32_t level = 0; level < machine.top; ++level) {
    const double base = 0.6 - 0.5 * level / 18.0;
    LevelRule& rule = machine.levels[level];
    rule = {base, level, false, level + 1};
    if (!withCounters) continue;
    rule.successStep = base / 10.0;
    rule.successMax = std::min(2.0 * base, 1.0);
    rule.pity = 10 + 10 * level / 18;
  }
  machine.levels[machine.top] = {0.0, machine.top, false, machine.top + 1};
  return machine;
}

// +0..+6: failures from +1 up drop a level, from +3 up beside a destroy chance whose replacement
// starts at +1. With chance time, two drops in a row make the next attempt a sure success.
inline Machine starForceLike(bool withChanceTime) {
  Machine machine{};
  machine.top = 6;
  const LevelRule rules[] = {
      {0.95, 0, false, 1},        // +0 stays
      {0.90, 0, false, 2},        // +1 drops
      {0.60, 1, false, 3},        // +2
      {0.50, 2, false, 4, 0.03},  // +3 drops or is destroyed
      {0.45, 3, false, 5, 0.05},  // +4
      {0.40, 4, false, 6, 0.10},  // +5
      {0.0, 6, false, 7},         // +6, the top
  };
  for (int32_t level = 0; level <= machine.top; ++level) machine.levels[level] = rules[level];
  machine.replacementLevel = 1;
  machine.chanceTimeAfter = withChanceTime ? 2 : 0;
  return machine;
}

// Each failure at +0 raises its chance by 1/8 up to 7/8; +1 surely succeeds after three failures;
// +2 may destroy (1/8, the replacement at +0), its chance rising by 1/4 up to 3/4 and sure after
// two failures. Every failure stays.
inline Machine risingAndPityMachine() {
  Machine m = handMachine({
      {0.5, 0, false, 1},
      {0.25, 1, false, 2},
      {0.25, 2, false, 3, 0.125},
      {0.0, 0, true, 4},
  });
  m.levels[0].successStep = 0.125;
  m.levels[0].successMax = 0.875;
  m.levels[1].pity = 3;
  m.levels[2].successStep = 0.25;
  m.levels[2].successMax = 0.75;
  m.levels[2].pity = 2;
  return m;
}

// Chance time after two drops in a row; +2 and +3 may destroy (1/8, 1/4), the replacement at +0.
inline Machine chanceTimeMachine() {
  Machine m = handMachine({
      {1.0, 0, false, 1},
      {0.5, 0, false, 2},
      {0.5, 1, false, 3, 0.125},
      {0.25, 2, false, 4, 0.25},
      {0.0, 0, true, 5},
  });
  m.chanceTimeAfter = 2;
  return m;
}

// Pity on a level whose failures drop (+2): it never comes, as only failures that stay count;
// pity after one failure at +1, whose failures stay; +3's failures lose the piece.
inline Machine pityOnADropMachine() {
  Machine m = handMachine({
      {1.0, 0, false, 1},
      {0.5, 1, false, 2},
      {0.25, 1, false, 3},
      {0.5, 0, true, 4},
      {0.0, 0, true, 5},
  });
  m.levels[1].pity = 1;
  m.levels[2].pity = 1;
  return m;
}

// Twenty levels (+0 to +20) whose failures stay, each chance 5% rising by 0.5% a failure up to
// 60%, sure after 98 failures; from +10 a destroy chance of 1%. 1981 states, near the cap.
inline Machine largeCounterMachine() {
  Machine m{};
  m.top = 20;
  for (int32_t level = 0; level < m.top; ++level) {
    LevelRule& rule = m.levels[level];
    rule = {0.05, level, false, level + 1, level >= 10 ? 0.01 : 0.0};
    rule.successStep = 0.005;
    rule.successMax = 0.6;
    rule.pity = 98;
  }
  m.levels[m.top] = {0.0, 0, true, m.top + 1};
  return m;
}

}  // namespace enhance
