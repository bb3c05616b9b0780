// Gamma and the distributions built from gammas: chi-square, beta, F and Student's t.
#include <cmath>
#include <cstdint>
#include <limits>

#include "random/samplers.h"

namespace enhance {

namespace {

constexpr double kE = 2.718281828459045;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Tiny nu makes the chi-square underflow to 0 nearly every time; stop redrawing eventually.
constexpr int kMaxZeroChiSquareRedraws = 1 << 16;

// Shape above 1: rejection from a Cauchy majorant centred at a - 1 with scale sqrt(2a - 1).
double gammaAboveOne(RandomGenerator& g, double a) {
  const double s = std::sqrt(2 * a - 1);
  for (;;) {
    // A point uniform in the right half of the unit disc: d / c is standard Cauchy, and
    // c = 1 - u is never 0.
    const double c = 1 - nextReal53(g);
    const double d = 2 * nextReal53(g) - 1;
    if (c * c + d * d > 1) continue;
    const double y = d / c;
    const double x = (s * y + a) - 1;
    if (x <= 0) continue;
    const double f = (a - 1) * std::log(x / (a - 1)) - s * y;
    if (f < -50) continue;  // hopeless: saves the third draw
    if (nextReal53(g) > std::exp(f) * (y * y + 1)) continue;
    return x;
  }
}

// Shape at most 1: Ahrens and Dieter's GS, a mixture of x^(a-1) on [0, 1] and e^-x beyond,
// with one uniform each for the branch, the candidate and the test.
double gammaAtMostOne(RandomGenerator& g, double a) {
  if (!(a > 0)) {
    // Negative shapes and -0 would reject forever (1/a = -inf); +-0 give the limit, 0.
    if (a != 0) return kNaN;
    a = 0.0;
  }
  const double p = kE / (a + kE);
  for (;;) {
    double x;
    double q;
    if (nextReal53(g) < p) {
      x = std::pow(nextReal53(g), 1 / a);
      q = std::exp(-x);
    } else {
      x = 1 - std::log(1 - nextReal53(g));  // x >= 1
      q = std::pow(x, a - 1);
    }
    if (nextReal53(g) >= q) continue;
    return x;
  }
}

// More than 2 degrees of freedom: a normal candidate, accepted with an exponential test.
double studentTAboveTwo(RandomGenerator& g, double nu) {
  for (;;) {
    const double z = sampleNormal(g);
    const double w = z * z / (nu - 2);
    const double h = std::log(1 - nextReal53(g)) / (1 - nu * 0.5);  // exponential, mean 1/(nu/2-1)
    if (1 - w < std::exp(-w - h)) continue;
    return z / std::sqrt((1 - 2 / nu) * (1 - w));
  }
}

// At most 2 degrees of freedom: normal over the root of a scaled chi-square.
double studentTAtMostTwo(RandomGenerator& g, double nu) {
  if (!(nu > 0)) return kNaN;
  double c = sampleChiSquare(g, nu);
  for (int redraws = 0; c == 0 && redraws < kMaxZeroChiSquareRedraws; ++redraws)
    c = sampleChiSquare(g, nu);
  const double z = sampleNormal(g);  // drawn after the chi-square
  return z / std::sqrt(c / nu);
}

}  // namespace

double sampleGamma(RandomGenerator& g, double a) {
  // a = 1 belongs to the second method, where every candidate beyond 1 is accepted.
  if (a > 1) return gammaAboveOne(g, a);
  return gammaAtMostOne(g, a);
}

double sampleChiSquare(RandomGenerator& g, double k) {
  return 2 * sampleGamma(g, k * 0.5);
}

double sampleBeta(RandomGenerator& g, double a, double b) {
  const double x = sampleGamma(g, a);
  const double y = sampleGamma(g, b);
  return x / (y + x);
}

double sampleFDistribution(RandomGenerator& g, double d1, double d2) {
  const double x = sampleChiSquare(g, d1);
  const double y = sampleChiSquare(g, d2);
  return (x * d2) / (y * d1);
}

double sampleStudentT(RandomGenerator& g, double nu) {
  if (nu > 2) return studentTAboveTwo(g, nu);
  return studentTAtMostTwo(g, nu);
}

}  // namespace enhance
