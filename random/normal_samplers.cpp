#include <cmath>
#include <cstdint>

#include "random/samplers.h"

namespace enhance {

namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

double sampleNormal(RandomGenerator& g) {
  if (g.hasSpareNormal) {
    g.hasSpareNormal = 0;
    return g.spareNormal;
  }
  // 1 - u is never 0, so the logarithm is finite.
  const double r = std::sqrt(std::log(1 - nextReal53(g)) * -2);
  const double theta = nextReal53(g) * kTwoPi;
  g.spareNormal = r * std::sin(theta);
  g.hasSpareNormal = 1;
  return r * std::cos(theta);
}

void sampleCorrelatedNormalPair(RandomGenerator& g, double rho, double& first, double& second) {
  // Polar method on its own uniforms: the Box-Muller spare is neither used nor replaced.
  double c;
  double d;
  double s;
  for (;;) {
    c = 2 * nextReal53(g) - 1;
    d = 2 * nextReal53(g) - 1;
    s = c * c + d * d;
    if (s > 1 || s == 0) continue;  // s = 1 is kept: its logarithm is 0, not a pole
    break;
  }
  // c * sqrt(f) and d * sqrt(f) are independent normals of variance 1/2.
  const double f = -std::log(s) / s;
  const double a = c * std::sqrt((1 + rho) * f);
  const double b = d * std::sqrt((1 - rho) * f);
  first = a + b;
  second = a - b;
}

void sampleUnitVector(RandomGenerator& g, double* values, int32_t count) {
  // The standard normal in count dimensions is spherically symmetric: scale it to the sphere.
  double sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    values[i] = sampleNormal(g);
    sum = values[i] * values[i] + sum;
  }
  const double norm = std::sqrt(sum);
  for (int32_t i = 0; i < count; ++i) values[i] /= norm;
}

}  // namespace enhance
