// The chance to reach the target having used at most C coke, trying with no limit on attempts,
// coke counted as `cokeBudgetsForChances` counts it: every attempt's price up to and including
// the one that lands on the target.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

// coke >= 0 (0 gives 0). Exact to about 1e-14 absolute, for any budget in a few milliseconds at
// most on a machine without counters, in about half a second on one of 2,000 states. NaN when
// the walk is refused (a step on the way costs no coke, or the prices lie too far apart: see
// priced_walk.h); 0 when the target is never reached.
double chanceWithinCoke(const Machine& machine, int32_t start, int32_t target, int64_t coke);

// The same at `count` budgets in increasing order, in one walk: a chart's curve for the time of
// one answer.
void chancesWithinCoke(const Machine& machine, int32_t start, int32_t target,
                       const int64_t* budgets, double* chances, int32_t count);

}  // namespace enhance
