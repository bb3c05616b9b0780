// How much a player who keeps trying with no limit needs to be q sure of the target: the
// fewest attempts, or the smallest coke budget. Both are quantiles of the first passage to
// "target reached by a success", found by walking its distribution one unit at a time.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

// The chances the program asks about, in increasing order.
inline constexpr int32_t kChanceCount = 3;
inline constexpr double kChances[kChanceCount] = {0.50, 0.90, 0.99};
inline constexpr int32_t kChancePercents[kChanceCount] = {50, 90, 99};

inline constexpr int64_t kAttemptsLimit = 10000000;  // 10^7
inline constexpr int64_t kCokeLimit = 1000000000;    // 10^9
inline constexpr int64_t kBeyondLimit = -1;
// A coke walk refused: the prices lie more than some thousands of their greatest common
// divisor apart.
inline constexpr int64_t kNotWalked = -2;

struct ChanceQuantiles {
  // kBeyondLimit where more than the limit is needed (or the target is never reached),
  // kNotWalked where the walk was refused
  int64_t at[kChanceCount];
};

// The fewest attempts per set that reach the target with at least each chance.
ChanceQuantiles attemptsForChances(const Machine& machine, int32_t start, int32_t target);

// The smallest coke budget (every attempt's price, up to and including the one that lands on
// the target) that reaches the target with at least each chance, attempts unlimited. The time
// grows with the answer in units of the prices' greatest common divisor: about 0.3 s for
// the design's +0 to +16 at 99% (some 4 * 10^7 coke).
ChanceQuantiles cokeBudgetsForChances(const Machine& machine, int32_t start, int32_t target);

}  // namespace enhance
