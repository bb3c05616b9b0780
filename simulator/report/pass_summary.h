// What a script wants from a pass beyond the dialogue's report: how far to trust the rate.
#pragma once

#include <cstdint>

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

}  // namespace enhance
