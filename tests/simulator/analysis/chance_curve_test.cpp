#include "simulator/analysis/chance_curve.h"

#include <gtest/gtest.h>

#include "simulator/analysis/exact_figures.h"
#include "simulator/analysis/first_passage.h"

namespace enhance {
namespace {

TEST(ChanceCurve, AgreesWithTheFiguresAtNAndTheQuantiles) {
  struct Case {
    int32_t start, target;
  };
  for (const Case c : {Case{0, 3}, Case{0, 12}, Case{5, 5}, Case{15, 1}, Case{0, 16}}) {
    SCOPED_TRACE(::testing::Message() << "+" << c.start << " to +" << c.target);
    const std::vector<int64_t> attempts = {0, 1, 2, 3, 11, 12, 100, 1000, 1001, 9999, 10000};
    const std::vector<double> chances = chancesWithin(kDesignMachine, c.start, c.target, attempts);
    ASSERT_EQ(chances.size(), attempts.size());
    for (size_t i = 0; i < attempts.size(); ++i) {
      const double exact =
          exactFigures(kDesignMachine, c.start, c.target, static_cast<int32_t>(attempts[i]))
              .successProbability;
      EXPECT_NEAR(chances[i], exact, 1e-12 * exact + 1e-300) << attempts[i] << " attempts";
    }
    // Each quantile is the first n whose chance reaches it.
    const ChanceQuantiles quantiles = attemptsForChances(kDesignMachine, c.start, c.target);
    for (int32_t q = 0; q < kChanceCount; ++q) {
      const int64_t n = quantiles.at[q];
      const std::vector<double> around =
          chancesWithin(kDesignMachine, c.start, c.target, {n - 1, n});
      EXPECT_LT(around[0], kChances[q]) << kChancePercents[q] << "%";
      EXPECT_GE(around[1], kChances[q]) << kChancePercents[q] << "%";
    }
  }
}

}  // namespace
}  // namespace enhance
