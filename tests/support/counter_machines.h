// Machines with counters, built in code for the engine's tests and benchmarks, each beside its
// twin of the same levels without them: a honing ladder whose chance rises with each failure up
// to a cap, with pity, and a small star-force-like machine with chance time and destroy chances.
#pragma once

#include <algorithm>
#include <cstdint>

#include "simulator/rules/machine.h"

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

}  // namespace enhance
