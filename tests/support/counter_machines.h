// Machines with counters (rising chance, pity, chance time) written by hand for the analysis tests
// and benchmarks: three small ones, each with the edge it exercises, and one as large as a rules
// file may make.
#pragma once

#include <cstdint>

#include "support/hand_machines.h"

namespace enhance {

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
