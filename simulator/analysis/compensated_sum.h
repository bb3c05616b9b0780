// Neumaier's compensated sum: long sums of terms of very different sizes lose nothing to the
// rounding of the running total.
#pragma once

#include <cmath>

namespace enhance {

struct CompensatedSum {
  double sum = 0.0;
  double compensation = 0.0;

  void add(double term) {
    const double t = sum + term;
    compensation += std::fabs(sum) >= std::fabs(term) ? (sum - t) + term : (term - t) + sum;
    sum = t;
  }
  double value() const { return sum + compensation; }
};

}  // namespace enhance
