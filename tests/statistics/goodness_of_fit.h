// Goodness-of-fit tests for the samplers' statistical tests. Test code only.
#pragma once

#include <cstdint>
#include <vector>

namespace enhance::statistics {

// Upper tail of the Kolmogorov distribution, P(K > lambda).
double kolmogorovTail(double lambda);

// Regularized upper incomplete gamma Q(a, x) = Gamma(a, x) / Gamma(a).
double regularizedGammaQ(double a, double x);

// P(chi-square with dof degrees of freedom > statistic).
double chiSquareTail(double statistic, int dof);

// Two-sided tail of a standard normal z-score.
double normalTwoSidedTail(double z);

struct KsResult {
  double statistic;  // D, the largest distance between the distribution functions
  double pValue;     // asymptotic, fine for thousands of values
};

// One sample against a continuous distribution function. Sorts the sample.
KsResult kolmogorovSmirnov(std::vector<double>& sample, double (*cdf)(double));

// Two samples from the same continuous distribution? Sorts both.
KsResult kolmogorovSmirnovTwoSample(std::vector<double>& first, std::vector<double>& second);

struct ChiSquareResult {
  double statistic;
  int dof;
  double pValue;
};

// Observed counts per category against their probabilities. Neighbouring categories are merged
// until each group expects at least 5 counts.
ChiSquareResult chiSquareTest(const std::vector<int64_t>& observed,
                              const std::vector<double>& probabilities);

}  // namespace enhance::statistics
