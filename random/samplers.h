// Samplers of non-uniform distributions on the SFMT-19937 generator record.
//
// Every sampler takes the record first and draws from it in a fixed order: records seeded alike
// give the same deviates. nextBoundedInt draws 32-bit words; every other sampler draws uniform
// reals u = nextReal53(g) in [0, 1), so 1 - u lies in [2^-53, 1] and is never 0. All arithmetic
// is in double precision.
//
// Parameters outside a distribution's range are the caller's error and are not checked on the
// way in; the cheapest behaviour that neither hangs nor reaches undefined behaviour is chosen:
//   nextBoundedInt: n <= 0 returns 0 without drawing.
//   sampleGamma: a <= 0 or NaN returns NaN without drawing, except +-0 which give 0 (the limit);
//     a = +inf gives +inf or NaN.
//   sampleChiSquare, sampleBeta, sampleFDistribution: inherit sampleGamma's (NaN for a
//     non-positive or NaN parameter); beta of two gammas that both underflow to 0 is 0/0 = NaN.
//   sampleStudentT: nu <= 0 or NaN returns NaN without drawing; for tiny nu (below about 1e-7)
//     the chi-square underflows to 0 almost always, so its redraw stops after 2^16 zeros and the
//     result is +-inf, the double nearest such a deviate; nu = +inf gives a standard normal.
//   sampleWeibull, samplePowerFunction: any k takes one draw and returns the formula's value
//     (0, +inf or NaN for k <= 0, k <= -1 or NaN).
//   sampleGeometric: p with ln(1 - p) not negative (p <= 0, p so small that 1 - p rounds to 1,
//     p > 1, NaN) returns -1 without drawing; p = 1 gives 0.
//   sampleBinomial: n <= 0 gives 0 without drawing; any p counts the u < p in n draws (none for
//     NaN, all for p > 1); a huge n simply takes n draws (2^31 - 1 draws last seconds).
//   samplePoisson: lambda above ln(DBL_MAX) ~ 709.78, where exp(lambda) overflows, returns -1
//     without drawing; negative or NaN lambda give 0 after one draw.
//   sampleCorrelatedNormalPair: rho outside [-1, 1] or NaN writes NaN to one or both outputs.
//   sampleUnitVector: count <= 0 draws and writes nothing.
#pragma once

#include <cstdint>

#include "random/sfmt.h"

namespace enhance {

// Uniform on 0..n-1; 0 when n <= 0. Caches the scaled bound in the record.
int32_t nextBoundedInt(RandomGenerator& g, int32_t n);

// Standard normal by Box-Muller; every second call returns the spare kept in the record.
double sampleNormal(RandomGenerator& g);

// Exponential with mean 1.
double sampleExponential(RandomGenerator& g);

// Gamma with shape a > 0 and scale 1.
double sampleGamma(RandomGenerator& g, double a);

// Chi-square with k > 0 degrees of freedom.
double sampleChiSquare(RandomGenerator& g, double k);

// Beta(a, b), a, b > 0.
double sampleBeta(RandomGenerator& g, double a, double b);

// F with d1 > 0 numerator and d2 > 0 denominator degrees of freedom.
double sampleFDistribution(RandomGenerator& g, double d1, double d2);

// Student's t with nu > 0 degrees of freedom.
double sampleStudentT(RandomGenerator& g, double nu);

// Standard Cauchy (location 0, scale 1).
double sampleCauchy(RandomGenerator& g);

// Standard logistic (location 0, scale 1); never infinite.
double sampleLogistic(RandomGenerator& g);

// Weibull with shape k > 0 and scale 1.
double sampleWeibull(RandomGenerator& g, double k);

// Density (k + 1) x^k on [0, 1], k > -1: beta(k + 1, 1).
double samplePowerFunction(RandomGenerator& g, double k);

// Symmetric triangular on (-1, 1), density 1 - |x|.
double sampleTriangular(RandomGenerator& g);

// The trial (1, 2, ...) of the first success, 0 < p < 1 with 1 - p < 1; 0 when u is exactly 0.
int64_t sampleGeometric(RandomGenerator& g, double p);

// Binomial(n, p) by n Bernoulli draws.
int32_t sampleBinomial(RandomGenerator& g, int32_t n, double p);

// Poisson with mean 0 <= lambda <= 709.78 by a product of uniforms: lambda + 1 draws on average.
int32_t samplePoisson(RandomGenerator& g, double lambda);

// Two standard normals with correlation -1 <= rho <= 1 (polar method); leaves the normal spare
// alone.
void sampleCorrelatedNormalPair(RandomGenerator& g, double rho, double& first, double& second);

// A point uniform on the unit sphere of count dimensions, written to values[0..count-1].
void sampleUnitVector(RandomGenerator& g, double* values, int32_t count);

}  // namespace enhance
