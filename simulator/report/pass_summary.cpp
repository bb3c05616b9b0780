#include "simulator/report/pass_summary.h"

#include <cmath>
#include <limits>

namespace enhance {

// The 97.5% point of the standard normal distribution.
constexpr double kZ95 = 1.959963984540054;

Interval wilsonInterval95(double successes, double trials) {
  const double rate = successes / trials;
  const double z2 = kZ95 * kZ95;
  const double denominator = 1.0 + z2 / trials;
  const double centre = (rate + z2 / (2.0 * trials)) / denominator;
  const double half =
      kZ95 * std::sqrt(rate * (1.0 - rate) / trials + z2 / (4.0 * trials * trials)) / denominator;
  return {std::fmax(0.0, centre - half), std::fmin(1.0, centre + half)};
}

double standardErrorsFrom(double exactChance, double successes, double trials) {
  const double difference = successes / trials - exactChance;
  const double spread = exactChance * (1.0 - exactChance);
  if (spread == 0.0) return difference == 0.0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
  return difference / std::sqrt(spread / trials);
}

}  // namespace enhance
