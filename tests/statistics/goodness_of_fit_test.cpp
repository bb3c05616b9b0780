// The checkers themselves, on published values and hand computation.
#include "tests/statistics/goodness_of_fit.h"

#include <gtest/gtest.h>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <numbers>
#include <vector>

namespace enhance::statistics {
namespace {

TEST(GoodnessOfFit, AndersonDarlingTailMatchesPublishedValues) {
  // Percentage points of the limiting distribution (Anderson and Darling 1954; Stephens 1974).
  EXPECT_NEAR(andersonDarlingTail(1.933), 0.10, 1e-4);
  EXPECT_NEAR(andersonDarlingTail(2.492), 0.05, 1e-4);
  // Its mean is 1 and its variance 2 (pi^2 - 9) / 3 (Anderson and Darling 1952): the integrals
  // of the tail and of 2 z times the tail, which cover the whole distribution.
  using Integrator = boost::math::quadrature::gauss_kronrod<double, 61>;
  const double mean =
      Integrator::integrate([](double z) { return andersonDarlingTail(z); }, 0.0, 60.0, 15, 1e-12);
  const double second = Integrator::integrate(
      [](double z) { return 2 * z * andersonDarlingTail(z); }, 0.0, 60.0, 15, 1e-12);
  EXPECT_NEAR(mean, 1.0, 1e-9);
  EXPECT_NEAR(second - mean * mean, 2 * (std::numbers::pi * std::numbers::pi - 9) / 3, 1e-9);
  // Far out the largest term 1/2 Z_1^2 rules: the tail tends to sqrt(3) erfc(sqrt z), the
  // constant being prod_{j >= 2} (1 - 2 / (j (j + 1)))^(-1/2) = sqrt(3).
  for (double z : {12.0, 20.0}) {
    const double ratio = andersonDarlingTail(z) / (std::sqrt(3.0) * std::erfc(std::sqrt(z)));
    EXPECT_GT(ratio, 1.0) << z;
    EXPECT_LT(ratio, 1.0 + 1.0 / z) << z;
  }
  EXPECT_EQ(andersonDarlingTail(0.0), 1.0);
}

TEST(GoodnessOfFit, BoostTailsMatchTables) {
  EXPECT_NEAR(chiSquareTail(3.8414588, 1), 0.05, 1e-7);
  EXPECT_NEAR(chiSquareTail(23.209251, 10), 0.01, 1e-7);
  EXPECT_NEAR(chiSquareTail(124.34211, 100), 0.05, 1e-7);
  EXPECT_NEAR(normalTwoSidedTail(1.959964), 0.05, 1e-6);
  EXPECT_NEAR(normalTwoSidedTail(-2.575829), 0.01, 1e-6);
  // Binomial(10, 1/2): P(X <= 2) = 56 / 1024.
  EXPECT_NEAR(binomialTwoSidedTail(2, 10, 0.5), 2 * 56.0 / 1024, 1e-15);
  EXPECT_NEAR(binomialTwoSidedTail(8, 10, 0.5), 2 * 56.0 / 1024, 1e-15);
  EXPECT_EQ(binomialTwoSidedTail(5, 10, 0.5), 1.0);
  EXPECT_NEAR(binomialTwoSidedTail(0, 10, 0.1), 2 * std::pow(0.9, 10), 1e-15);
}

TEST(GoodnessOfFit, CellsCountAtOrBelowEachBoundary) {
  CellCounts cells({0.25, 0.5, 0.75}, {1.0, 2.0, 3.0});
  for (double x : {0.5, 1.0, 1.5, 2.5, 3.0, 3.5, 9.0}) cells.add(x);
  EXPECT_EQ(cells.total(), 7);
  EXPECT_EQ(cells.cumulativeCounts(), (std::vector<int64_t>{2, 3, 5}));
  EXPECT_EQ(cells.countAtOrBelow(0.5), 3);
  EXPECT_THROW(cells.countAtOrBelow(0.6), std::invalid_argument);
  EXPECT_THROW(CellCounts({0.5, 0.25}, {1.0, 2.0}), std::invalid_argument);
}

TEST(GoodnessOfFit, GroupedAndersonDarlingIsTheTrapezoidalSum) {
  // Levels 1/4, 1/2, 3/4 with 1, 2, 3 of 4 values at or below them: F_n - F = 0, 0, 0.
  CellCounts exact({0.25, 0.5, 0.75}, {1.0, 2.0, 3.0});
  for (double x : {0.5, 1.5, 2.5, 3.5}) exact.add(x);
  EXPECT_EQ(andersonDarling(exact).statistic, 0.0);
  EXPECT_EQ(andersonDarling(exact).pValue, 1.0);
  // All four values above the last boundary: F_n = 0, each level weighted by the half-width
  // of its neighbours, 1/4.
  CellCounts high({0.25, 0.5, 0.75}, {1.0, 2.0, 3.0});
  for (int i = 0; i < 4; ++i) high.add(5.0);
  const double expected =
      4 * (0.0625 / (0.25 * 0.75) + 0.25 / (0.5 * 0.5) + 0.5625 / (0.75 * 0.25)) * 0.25;
  EXPECT_NEAR(andersonDarling(high).statistic, expected, 1e-14);
}

TEST(GoodnessOfFit, TailCountsTakeTheSmallestTailTimesTheirNumber) {
  std::vector<double> levels, boundaries;
  for (int j = 1; j <= 9; ++j) {
    levels.push_back(j / 10.0);
    boundaries.push_back(j);
  }
  levels[8] = 1 - 0.1;  // as the tests compute it
  CellCounts cells(levels, boundaries);
  for (int i = 0; i < 30; ++i) cells.add(5.5);  // none in either tail: each P(X <= 0) = 0.9^30
  const TestResult result = tailCounts(cells, {0.1});
  EXPECT_NEAR(result.statistic, 2 * std::pow(0.9, 30), 1e-15);
  EXPECT_NEAR(result.pValue, 4 * std::pow(0.9, 30), 1e-15);
  // One value in the lower tail of 30: P(X <= 1) is the smaller side.
  cells.add(0.5);
  EXPECT_NEAR(tailCounts(cells, {0.1}).statistic, 2 * std::pow(0.9, 31), 1e-15);
}

TEST(GoodnessOfFit, EqualCellsChiSquareCountsBetweenTheirBoundaries) {
  std::vector<double> levels, boundaries;
  for (int j = 1; j <= 7; ++j) {
    levels.push_back(j / 8.0);
    boundaries.push_back(j);
  }
  CellCounts cells(levels, boundaries);
  // Quarters of 8 values: 3, 1, 2, 2 against 2 each.
  for (double x : {0.5, 1.5, 1.7, 2.5, 4.5, 5.5, 6.5, 7.5}) cells.add(x);
  const ChiSquareResult result = equalCellsChiSquare(cells, 4);
  EXPECT_EQ(result.dof, 3);
  EXPECT_NEAR(result.statistic, (1.0 + 1.0 + 0 + 0) / 2, 1e-15);
  EXPECT_NEAR(result.pValue, chiSquareTail(1.0, 3), 1e-15);
  EXPECT_THROW(equalCellsChiSquare(cells, 3), std::invalid_argument);  // 1/3 is no level
}

TEST(GoodnessOfFit, ChiSquareMergesSparseCategories) {
  // 2.06 + 2.06 expected is too few: both join the next category.
  const ChiSquareResult merged = chiSquareTest({3, 3, 100, 100}, {0.01, 0.01, 0.49, 0.49});
  EXPECT_EQ(merged.dof, 1);
  const double expected =
      (106 - 105.06) * (106 - 105.06) / 105.06 + (100 - 100.94) * (100 - 100.94) / 100.94;
  EXPECT_NEAR(merged.statistic, expected, 1e-12);

  // Counts where none are expected join the last group.
  const ChiSquareResult tail = chiSquareTest({10, 10, 1}, {0.5, 0.5, 0});
  EXPECT_EQ(tail.dof, 1);
  EXPECT_NEAR(tail.statistic, 0.25 / 10.5 + 0.25 / 10.5, 1e-12);

  // A larger minimum merges more.
  EXPECT_EQ(chiSquareTest({50, 50, 100}, {0.25, 0.25, 0.5}, 100).dof, 1);
}

}  // namespace
}  // namespace enhance::statistics
