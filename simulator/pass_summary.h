// What a script wants from a pass beyond the dialogue's report: how far to trust the rate, and
// the spread of what the successful sets used.
#pragma once

#include <cstdint>

#include "simulator/consumption_tally.h"

namespace enhance {

struct Interval {
  double low;
  double high;
};

// The Wilson score interval at 95% for `successes` out of `trials` (trials >= 1).
Interval wilsonInterval95(double successes, double trials);

// How many standard errors the observed rate lies from the exact chance; NaN where the chance
// is 0 or 1 and the observed rate differs from it (no spread to measure by), 0 where it agrees.
double standardErrorsFrom(double exactChance, double successes, double trials);

// The smallest value that at least `percent` percent of the tallied sets did not exceed
// (nearest rank). -1 when the tally is empty.
int32_t tallyPercentile(const ConsumptionTally& tally, int32_t percent);

}  // namespace enhance
