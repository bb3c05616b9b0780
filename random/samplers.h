// Samplers of non-uniform distributions on the SFMT-19937 generator record.
//
// Every sampler takes the record first and draws from it in a fixed order: records seeded alike
// give the same deviates. nextBoundedInt draws 32-bit words; every other sampler draws uniform
// reals u = nextReal53(g) in [0, 1), so 1 - u lies in [2^-53, 1] and is never 0. All arithmetic
// is in double precision.
//
// Parameters outside a distribution's range are the caller's error and are not checked on the
// way in. Where the formulas would hang or reach undefined behaviour, the cheapest sound answer:
//   nextBoundedInt: n <= 0 returns 0 without drawing.
//   sampleGamma: a < 0 or NaN: NaN, no draw; a = +-0: 0 (the limit); a = +inf: +inf or NaN.
//   sampleChiSquare, sampleBeta, sampleFDistribution: NaN for a negative or NaN parameter.
//   sampleStudentT: nu <= 0 or NaN gives NaN, no draw; nu = +inf gives a standard normal.
//   sampleWeibull, samplePowerFunction: one draw and the formula's value (0, 1, +inf or NaN).
//   sampleGeometric: -1, no draw, if ln(1 - p) is not negative (p <= 0, 1 - p == 1, p > 1, NaN).
//   sampleBinomial: n <= 0 gives 0, no draw; any p counts u < p in n draws (2^31 - 1: seconds).
//   samplePoisson: lambda > ln(DBL_MAX) ~ 709.78 (exp overflows): -1, no draw; NaN or < 0: 0.
//   sampleCorrelatedNormalPair: rho outside [-1, 1] or NaN writes NaN to both outputs.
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

// Beta(a, b), a, b > 0. NaN (0 / 0) when both gammas underflow to 0, which tiny shapes allow.
double sampleBeta(RandomGenerator& g, double a, double b);

// F with d1 > 0 numerator and d2 > 0 denominator degrees of freedom.
double sampleFDistribution(RandomGenerator& g, double d1, double d2);

// Student's t with nu > 0 degrees of freedom. Just above 2 the rejection method accepts about
// sqrt(nu - 2) of its candidates: ~0.5 ms per deviate at 2 + 1e-8, seconds at 2 + 2^-51.
// Below about 1e-7 the chi-square underflows to 0 almost every time; its redraw stops after
// 2^16 zeros and the result is +-inf, the double nearest such a deviate anyway.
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

// The trial (1, 2, ...) of the first success, 0 < p < 1 with 1 - p < 1; 0 when u is exactly 0
// (and always for p = 1). At most ~3.3e17, hence 64 bits.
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
