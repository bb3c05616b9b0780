// The simulation against the exact figures: with fixed seeds and enough sets that a bias of
// 1% would show, each estimate lies within a fixed number of standard errors of the exact
// value.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "random/sfmt.h"
#include "simulator/analysis/exact_figures.h"
#include "simulator/engine/engine.h"
#include "simulator/pass/pass_planning.h"

namespace enhance {
namespace {

// Some 30 estimates are checked: at 4.5 standard errors a fault-free engine fails about once
// in 5000 suites of seeds, and the seeds are fixed.
constexpr double kMaxStandardErrors = 4.5;

#ifdef ENHANCE_SANITIZED_TESTS
constexpr double kSetScale = 1.0 / 16;  // the same checks, weaker, at a sanitizer's speed
#else
constexpr double kSetScale = 1.0;
#endif

TEST(SimulationVsExact, EstimatesLieWithinAFewStandardErrors) {
  struct Case {
    int32_t start, target, attempts;
    double sets;
    uint32_t seed;
  };
  const Case cases[] = {
      {0, 12, 1000, 200000, 1},  {0, 10, 150, 300000, 2}, {0, 8, 20, 400000, 3},
      {5, 5, 20, 400000, 4},     {15, 1, 50, 400000, 5},  {12, 13, 40, 200000, 6},
      {3, 11, 300, 300000, 7},   {9, 9, 100, 300000, 8},  {14, 16, 400, 100000, 9},
      {0, 13, 3000, 100000, 10},
  };
  auto results = std::make_unique<PassResults>();
  auto scratch = std::make_unique<PassScratch>();
  auto g = std::make_unique<RandomGenerator>();
  for (const Case& c : cases) {
    const SimulationParameters p{c.start, c.target, c.attempts, std::floor(c.sets * kSetScale),
                                 1,       1};
    resetPassResults(*results);
    seedWithInteger(*g, c.seed);
    runSimulation(*g, kDesignMachine, p, planPass(kDesignMachine, p, 1), *results, *scratch);
    const ExactFigures exact = exactFigures(kDesignMachine, c.start, c.target, c.attempts);
    const double n = p.repetitions, successes = results->successfulSets;
    SCOPED_TRACE(::testing::Message() << "+" << c.start << " to +" << c.target << " in "
                                      << c.attempts << ", seed " << c.seed);

    const double p0 = exact.successProbability;
    ASSERT_GT(p0, 0.0);
    // Rates of exactly 1 have no spread: the estimate must be 1 too.
    if (p0 == 1.0) {
      EXPECT_EQ(successes, n);
    } else {
      EXPECT_LE(std::fabs(successes / n - p0) / std::sqrt(p0 * (1 - p0) / n), kMaxStandardErrors)
          << "rate " << successes / n << " vs " << p0;
    }
    const auto expectMean = [&](const ConsumptionTally& tally, double mean, double sd,
                                const char* what) {
      const double estimate = expectedValue(tally, successes);
      if (sd == 0.0) {
        EXPECT_EQ(estimate, mean) << what;
        return;
      }
      EXPECT_LE(std::fabs(estimate - mean) / (sd / std::sqrt(successes)), kMaxStandardErrors)
          << what << " " << estimate << " vs " << mean;
    };
    expectMean(results->coke, exact.cokeMean, exact.cokeSd, "coke");
    expectMean(results->equipment, exact.equipmentMean, exact.equipmentSd, "pieces");
  }
}

}  // namespace
}  // namespace enhance
