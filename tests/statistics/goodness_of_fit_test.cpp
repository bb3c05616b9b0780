// The checkers themselves, on values from tables and hand computation.
#include "tests/statistics/goodness_of_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace enhance::statistics {
namespace {

TEST(GoodnessOfFit, TailProbabilitiesMatchTables) {
  EXPECT_NEAR(kolmogorovTail(1.3580986), 0.05, 1e-6);
  EXPECT_NEAR(kolmogorovTail(1.6276236), 0.01, 1e-6);
  EXPECT_NEAR(kolmogorovTail(0.8275735), 0.5, 1e-6);
  EXPECT_EQ(kolmogorovTail(0.1), 1.0);

  EXPECT_NEAR(chiSquareTail(3.8414588, 1), 0.05, 1e-7);
  EXPECT_NEAR(chiSquareTail(23.209251, 10), 0.01, 1e-7);
  EXPECT_NEAR(chiSquareTail(124.34211, 100), 0.05, 1e-7);
  // Two degrees of freedom: the tail is exp(-x/2); both evaluation methods.
  EXPECT_NEAR(chiSquareTail(1.0, 2), std::exp(-0.5), 1e-14);
  EXPECT_NEAR(chiSquareTail(10.0, 2), std::exp(-5.0), 1e-14);
  // Q(1/2, x) = erfc(sqrt x).
  EXPECT_NEAR(regularizedGammaQ(0.5, 0.3), std::erfc(std::sqrt(0.3)), 1e-14);
  EXPECT_NEAR(regularizedGammaQ(0.5, 4.0), std::erfc(2.0), 1e-14);

  EXPECT_NEAR(normalTwoSidedTail(1.959964), 0.05, 1e-6);
}

TEST(GoodnessOfFit, KolmogorovSmirnovDistances) {
  std::vector<double> sample = {0.9, 0.1, 0.5};
  EXPECT_NEAR(kolmogorovSmirnov(sample, [](double x) { return x; }).statistic, 7.0 / 30, 1e-15);

  struct Case {
    std::vector<double> first, second;
    double distance;
  };
  std::vector<Case> cases = {
      {{1, 2, 3}, {3, 2, 1}, 0},
      {{1, 2}, {3, 4}, 1},
      {{1, 1, 2}, {1, 2, 2}, 1.0 / 3},  // ties are stepped over together
      {{1, 2, 3, 4}, {2.5}, 0.5},
  };
  for (Case& c : cases)
    EXPECT_NEAR(kolmogorovSmirnovTwoSample(c.first, c.second).statistic, c.distance, 1e-15);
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
}

}  // namespace
}  // namespace enhance::statistics
