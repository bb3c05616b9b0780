#include "tests/statistics/goodness_of_fit.h"

#include <algorithm>
#include <cmath>

namespace enhance::statistics {

double kolmogorovTail(double lambda) {
  // The alternating series converges slowly below ~0.3, where the tail is 1 to many digits.
  if (lambda < 0.3) return 1.0;
  double sum = 0;
  for (int k = 1; k <= 100; ++k) {
    const double term = std::exp(-2.0 * k * k * lambda * lambda);
    sum += (k % 2 == 1) ? term : -term;
    if (term < 1e-17) break;
  }
  return std::clamp(2 * sum, 0.0, 1.0);
}

double regularizedGammaQ(double a, double x) {
  if (x <= 0) return 1.0;
  const double logPrefix = -x + a * std::log(x) - std::lgamma(a);
  if (x < a + 1) {
    // Series for the lower part P(a, x).
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < 10000; ++n) {
      term *= x / (a + n);
      sum += term;
      if (term < sum * 1e-16) break;
    }
    return 1 - sum * std::exp(logPrefix);
  }
  // Continued fraction for Q(a, x), evaluated by the modified Lentz method.
  constexpr double kTiny = 1e-300;
  double b = x + 1 - a;
  double c = 1 / kTiny;
  double d = 1 / b;
  double h = d;
  for (int i = 1; i < 10000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < 1e-16) break;
  }
  return std::exp(logPrefix) * h;
}

double chiSquareTail(double statistic, int dof) {
  return regularizedGammaQ(0.5 * dof, 0.5 * statistic);
}

double normalTwoSidedTail(double z) {
  return std::erfc(std::fabs(z) / std::sqrt(2.0));
}

namespace {

// Stephens' small-sample correction of the asymptotic distribution.
double ksPValue(double d, double effectiveSize) {
  const double root = std::sqrt(effectiveSize);
  return kolmogorovTail((root + 0.12 + 0.11 / root) * d);
}

}  // namespace

KsResult kolmogorovSmirnov(std::vector<double>& sample, double (*cdf)(double)) {
  std::sort(sample.begin(), sample.end());
  const double n = static_cast<double>(sample.size());
  double d = 0;
  for (size_t i = 0; i < sample.size(); ++i) {
    const double f = cdf(sample[i]);
    d = std::max({d, f - i / n, (i + 1) / n - f});
  }
  return {d, ksPValue(d, n)};
}

KsResult kolmogorovSmirnovTwoSample(std::vector<double>& first, std::vector<double>& second) {
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  const double n = static_cast<double>(first.size());
  const double m = static_cast<double>(second.size());
  size_t i = 0;
  size_t j = 0;
  double d = 0;
  while (i < first.size() && j < second.size()) {
    // Step past every copy of the smaller value in both samples before comparing.
    const double x = std::min(first[i], second[j]);
    while (i < first.size() && first[i] == x) ++i;
    while (j < second.size() && second[j] == x) ++j;
    d = std::max(d, std::fabs(i / n - j / m));
  }
  return {d, ksPValue(d, n * m / (n + m))};
}

ChiSquareResult chiSquareTest(const std::vector<int64_t>& observed,
                              const std::vector<double>& probabilities) {
  double total = 0;
  for (int64_t count : observed) total += static_cast<double>(count);

  std::vector<double> groupObserved;
  std::vector<double> groupExpected;
  double pendingObserved = 0;
  double pendingExpected = 0;
  for (size_t k = 0; k < observed.size(); ++k) {
    pendingObserved += static_cast<double>(observed[k]);
    pendingExpected += probabilities[k] * total;
    if (pendingExpected >= 5) {
      groupObserved.push_back(pendingObserved);
      groupExpected.push_back(pendingExpected);
      pendingObserved = pendingExpected = 0;
    }
  }
  if (pendingObserved > 0 || pendingExpected > 0) {
    if (groupExpected.empty()) {
      groupObserved.push_back(pendingObserved);
      groupExpected.push_back(pendingExpected);
    } else {
      groupObserved.back() += pendingObserved;
      groupExpected.back() += pendingExpected;
    }
  }

  double statistic = 0;
  for (size_t k = 0; k < groupObserved.size(); ++k) {
    const double difference = groupObserved[k] - groupExpected[k];
    statistic += difference * difference / groupExpected[k];
  }
  const int dof = static_cast<int>(groupObserved.size()) - 1;
  return {statistic, dof, chiSquareTail(statistic, dof)};
}

}  // namespace enhance::statistics
