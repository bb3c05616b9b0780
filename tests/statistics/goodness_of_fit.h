// Goodness-of-fit tests for the samplers' statistical tests. Test code only.
//
// The distribution functions themselves come from Boost.Math. What Boost 1.74 lacks is here: the
// Anderson-Darling statistic for any distribution (Boost has it for the normal only) and its
// asymptotic null distribution, and the grouping of a large sample into cells between quantiles.
#pragma once

#include <cstdint>
#include <vector>

namespace enhance::statistics {

// P(A^2 > z) for the limiting null distribution of the Anderson-Darling statistic, that of
// sum_j Z_j^2 / (j (j + 1)) with independent standard normals Z_j, from Anderson and Darling's
// series (Ann. Math. Statist. 23, 1952, and JASA 49, 1954), its integrals by Boost's quadrature.
double andersonDarlingTail(double z);

// P(chi-square with dof degrees of freedom > statistic) (Boost).
double chiSquareTail(double statistic, double dof);

// Two-sided tail of a standard normal z-score (Boost).
double normalTwoSidedTail(double z);

// Exact two-sided tail of a binomial(trials, probability) count: twice the smaller one-sided
// tail, at most 1 (Boost).
double binomialTwoSidedTail(int64_t count, int64_t trials, double probability);

// A sample counted in cells: cell 0 holds the values <= boundaries[0], cell i the values in
// (boundaries[i-1], boundaries[i]], the last cell the values above the last boundary. The
// boundaries are the quantiles of the distribution tested at the increasing levels, so that
// the sample's distribution function is known exactly there. A sample of millions thus costs
// no memory and no distribution function per value, only a binary search.
class CellCounts {
 public:
  CellCounts(std::vector<double> levels, std::vector<double> boundaries);

  void add(double value);

  const std::vector<double>& levels() const { return levels_; }
  int64_t total() const { return total_; }
  // The number of values at or below the boundary of the given level, which must be one of
  // the levels.
  int64_t countAtOrBelow(double level) const;
  // The number of values at or below each boundary.
  std::vector<int64_t> cumulativeCounts() const;

 private:
  std::vector<double> levels_;
  std::vector<double> boundaries_;
  std::vector<int64_t> counts_;
  int64_t total_ = 0;
};

struct TestResult {
  double statistic;
  double pValue;
};

// The Anderson-Darling statistic n * integral of (F_n - F)^2 / (F (1 - F)) dF over the levels,
// the empirical distribution function F_n known at the boundaries only: the trapezoidal sum
// over the levels (0 and 1 included, where the integrand is 0). With cells of probability 1/1000
// and finer toward both tails it is the continuous statistic to within a few thousandths, and its
// p-value that of the continuous one.
TestResult andersonDarling(const CellCounts& cells);

struct ChiSquareResult;

// A chi-square test of the counts in `cells` equal cells, whose boundaries (the levels k / cells)
// must be levels. The Anderson-Darling statistic weighs differences of distribution functions,
// which a change of the density over a short range (a faulty acceptance test, say) moves little;
// the counts in 16 or so cells see such a change with almost all the power a test aimed at it
// would have.
ChiSquareResult equalCellsChiSquare(const CellCounts& counts, int cells);

// The counts at or below each tail level (below 1/2) and above each upper one (1 - level), each
// against its exact binomial distribution; the p-value is the smallest of the two-sided tails
// times their number (Bonferroni), at most 1.
TestResult tailCounts(const CellCounts& cells, const std::vector<double>& tailLevels);

struct ChiSquareResult {
  double statistic;
  int dof;
  double pValue;
};

// Observed counts per category against their probabilities. Neighbouring categories are merged
// until each group expects at least minimumExpected counts.
ChiSquareResult chiSquareTest(const std::vector<int64_t>& observed,
                              const std::vector<double>& probabilities, double minimumExpected = 5);

}  // namespace enhance::statistics
