// Shares of the successful sets read from a tally's counts: how many were counted and what the
// cheapest given share of them cost at most.
#pragma once

#include <cstdint>

#include "simulator/engine/consumption_tally.h"

namespace enhance {

// The sets counted in the tally (at most 2^53, so the sum fits).
int64_t tallyTotal(const ConsumptionTally& tally);

// The smallest value v such that at least parts/whole of the counted sets cost v or less, as
// (50, 100) for the median or (999, 1000) for the 99.9th percentile; 0 <= parts <= whole. -1 when
// the tally is empty. The comparison is made in integers: no rounding at 10^8 sets or more.
int32_t tallyQuantile(const ConsumptionTally& tally, int64_t parts, int64_t whole);

}  // namespace enhance
