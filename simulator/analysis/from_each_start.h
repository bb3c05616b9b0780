// The keep-trying means from every start level below the target at once: one elimination of the
// machine's chain answers all of them.
#pragma once

#include <cstdint>

#include "simulator/analysis/cost_moments.h"
#include "simulator/rules/machine.h"

namespace enhance {

struct StartMeans {
  bool reachedSurely;  // false: the means are +infinity
  long double attempts;
  long double coke;
  long double pieces;  // the start piece counted
  long double cost;    // P x coke + Q x (pieces - 1) + R x protection items
};

struct FromEachStart {
  int32_t target;
  StartMeans from[kMaxMachineLevels];  // from[0..target-1]
};

// 0 < target <= machine.top.
FromEachStart fromEachStart(const Machine& machine, int32_t target, Prices prices);

}  // namespace enhance
