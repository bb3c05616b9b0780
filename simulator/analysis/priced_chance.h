// The chance to reach the target within each of several budgets of a price paid per attempt
// (coke, or 1 for the attempts themselves), trying with no limit on attempts: the priced walk
// taken one unit at a time until the budgets are passed or the walk has settled, then the rest
// leapt over at the settled rate.
#pragma once

#include <cstdint>

#include "simulator/analysis/machine_chain.h"
#include "simulator/rules/machine.h"

namespace enhance {

// What a step costs, in the budget's own units (0: nothing).
using StepPrice = int64_t (*)(const ChainStep& step);

// budgets in increasing order; chances[i] for budgets[i] (a budget below 0 gives 0). NaN when
// the walk is refused (a step on the way costs nothing and something, or the prices lie too far
// apart: see priced_walk.h); 0 when the target is never reached. Exact to about 1e-14 absolute.
void chancesWithinPrice(const Machine& machine, int32_t start, int32_t target, StepPrice price,
                        const int64_t* budgets, double* chances, int32_t count);

}  // namespace enhance
