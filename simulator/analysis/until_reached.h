// What a player who keeps trying until the target is reached uses in all: no limit on attempts,
// a lost piece replaced by the next one, until a success lands on the target (a start at or
// above the target included, as a set counts it).
#pragma once

#include <cstdint>

#include "simulator/analysis/first_passage.h"
#include "simulator/rules/machine.h"

namespace enhance {

inline constexpr int64_t kEquipmentLimit = 1000000000;  // 10^9

// Means and standard deviations of the totals, pieces counted as 1 + the pieces lost.
struct UntilReached {
  double attemptsMean;
  double attemptsSd;
  double cokeMean;
  double cokeSd;
  double equipmentMean;
  double equipmentSd;
  double protectionMean;  // protection items, on a machine where the player protects
  double protectionSd;
  ChanceQuantiles equipmentFor;  // the fewest pieces that make it with each chance
};

// start 0..top-1, target 1..top. Exact to a few roundings of a long double, in microseconds.
// Every mean and spread is +infinity when the target is never reached (a start at or above it
// whose top falls back no lower than it).
UntilReached untilReached(const Machine& machine, int32_t start, int32_t target);

}  // namespace enhance
