// Continuous samplers that need a formula or a short rejection loop and nothing else.
#include <cmath>

#include "random/samplers.h"

namespace enhance {

double sampleExponential(RandomGenerator& g) {
  // 1 - u rather than u: it is never 0, so the result is finite.
  return -std::log(1 - nextReal53(g));
}

double sampleCauchy(RandomGenerator& g) {
  for (;;) {
    // Right half of the unit disc; c = 1 - u is never 0.
    const double c = 1 - nextReal53(g);
    const double d = 2 * nextReal53(g) - 1;
    if (c * c + d * d > 1) continue;
    return d / c;
  }
}

double sampleLogistic(RandomGenerator& g) {
  // u = 0 would give -inf; u < 1 always, so 1 - u is never 0.
  double u;
  do {
    u = nextReal53(g);
  } while (u == 0);
  return std::log(u / (1 - u));
}

double sampleWeibull(RandomGenerator& g, double k) {
  return std::pow(-std::log(1 - nextReal53(g)), 1 / k);
}

double samplePowerFunction(RandomGenerator& g, double k) {
  return std::pow(nextReal53(g), 1 / (k + 1));
}

double sampleTriangular(RandomGenerator& g) {
  const double u1 = nextReal53(g);
  const double u2 = nextReal53(g);
  return u1 - u2;
}

}  // namespace enhance
