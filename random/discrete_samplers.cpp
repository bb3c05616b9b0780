// Geometric, binomial and Poisson counts.
#include <cmath>
#include <cstdint>

#include "random/samplers.h"

namespace enhance {

int64_t sampleGeometric(RandomGenerator& g, double p) {
  const double logFailure = std::log(1 - p);
  // Otherwise the quotient below is +-inf or NaN, which no integer holds.
  if (!(logFailure < 0)) return -1;
  // In range the quotient is at most ln(2^-53) / ln(1 - 2^-53) ~ 3.3e17: it fits 64 bits.
  const double trials = std::ceil(std::log(1 - nextReal53(g)) / logFailure);
  return static_cast<int64_t>(trials);
}

int32_t sampleBinomial(RandomGenerator& g, int32_t n, double p) {
  int32_t successes = 0;
  for (int32_t i = 0; i < n; ++i)
    if (nextReal53(g) < p) ++successes;
  return successes;
}

int32_t samplePoisson(RandomGenerator& g, double lambda) {
  const double scale = std::exp(lambda);
  // An infinite product would only fall to 1 on a draw of exactly 0: never, in practice.
  if (std::isinf(scale)) return -1;
  double t = nextReal53(g) * scale;
  int32_t k = 0;
  while (t > 1) {
    t = nextReal53(g) * t;
    ++k;
  }
  return k;
}

}  // namespace enhance
