// The keep-trying totals and their price on machines given as data: against the population walked
// forward attempt by attempt (hand machines), and against the design machine's own solve.
#include "simulator/analysis/cost_moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "simulator/analysis/from_each_start.h"
#include "simulator/analysis/until_reached.h"
#include "support/case_names.h"
#include "support/hand_machines.h"

namespace enhance {
namespace {

using testing::describe;

// A spread that is truly 0 may come out as a few roundings of the mean.
void expectClose(long double actual, long double expected, long double scale,
                 const std::string& what) {
  EXPECT_LE(std::fabs(actual - expected), 1e-10L * std::fabs(expected) + 1e-13L * scale)
      << what << ": " << static_cast<double>(actual) << " vs " << static_cast<double>(expected);
}

struct HandCase {
  const char* name;
  const Machine* machine;
  Prices prices;
};

TEST(CostMoments, AgreeWithThePopulationWalkedForward) {
  const HandCase cases[] = {
      {"ladder", &kLosingLadder, {3, 50}},
      {"ladder, dear coke", &kLosingLadder, {1000000000000, 1}},
      {"free steps", &kFreeSteps, {7, 1000}},
  };
  for (const HandCase& c : cases)
    for (int32_t target = 1; target <= c.machine->top; ++target) {
      const FromEachStart each = fromEachStart(*c.machine, target, c.prices);
      for (int32_t start = 0; start < target; ++start) {
        const std::string what = describe(c.name, start, target);
        const WalkedTotals w =
            walkForward(*c.machine, start, target, static_cast<long double>(c.prices.coke),
                        static_cast<long double>(c.prices.piece));
        const CostMoments m = costMoments(*c.machine, start, target, c.prices);
        ASSERT_TRUE(m.reachedSurely) << what;
        expectClose(m.attemptsMean, w.mean[0], w.mean[0], what + " attempts");
        expectClose(m.cokeMean, w.mean[1], w.mean[1], what + " coke");
        expectClose(m.piecesMean, 1 + w.mean[2], 1, what + " pieces");
        expectClose(m.costMean, w.mean[3], w.mean[3], what + " cost");
        expectClose(m.attemptsSd, std::sqrt(w.covariance[0][0]), w.mean[0], what + " attempts sd");
        expectClose(m.cokeSd, std::sqrt(w.covariance[1][1]), w.mean[1], what + " coke sd");
        expectClose(m.piecesSd, std::sqrt(w.covariance[2][2]), 1, what + " pieces sd");
        expectClose(m.cokePiecesCovariance, w.covariance[1][2], w.mean[1], what + " covariance");
        expectClose(m.costSd, std::sqrt(w.covariance[3][3]), w.mean[3], what + " cost sd");

        const StartMeans& s = each.from[start];
        EXPECT_TRUE(s.reachedSurely) << what;
        expectClose(s.attempts, w.mean[0], w.mean[0], what + " attempts from each start");
        expectClose(s.coke, w.mean[1], w.mean[1], what + " coke from each start");
        expectClose(s.pieces, 1 + w.mean[2], 1, what + " pieces from each start");
        expectClose(s.cost, w.mean[3], w.mean[3], what + " cost from each start");
      }
    }
}

TEST(CostMoments, DesignMachineAgreesWithItsOwnSolve) {
  for (int32_t target = 1; target <= 16; ++target) {
    const FromEachStart each = fromEachStart(kDesignMachine, target, {1, 1});
    for (int32_t start = 0; start < target; ++start) {
      const std::string what = describe("design", start, target);
      const UntilReached u = untilReached(kDesignMachine, start, target);
      const CostMoments m = costMoments(kDesignMachine, start, target, {0, 0});
      expectClose(m.attemptsMean, u.attemptsMean, u.attemptsMean, what + " attempts");
      expectClose(m.cokeMean, u.cokeMean, u.cokeMean, what + " coke");
      expectClose(m.piecesMean, u.equipmentMean, 1, what + " pieces");
      expectClose(m.attemptsSd, u.attemptsSd, u.attemptsMean, what + " attempts sd");
      expectClose(m.cokeSd, u.cokeSd, u.cokeMean, what + " coke sd");
      expectClose(m.piecesSd, u.equipmentSd, u.equipmentMean, what + " pieces sd");
      EXPECT_EQ(m.costMean, 0) << what;
      const long double cost = u.cokeMean + u.equipmentMean - 1;
      expectClose(each.from[start].cost, cost, cost, what + " cost from each start");
      expectClose(each.from[start].attempts, u.attemptsMean, u.attemptsMean, what + " attempts");
    }
  }
}

TEST(CostMoments, ALevelThatNeverSucceedsLeavesTheTargetOutOfReach) {
  // +1 never succeeds: from +0 and +1 the target +3 is never reached; from +2 a failure stays
  // at +2 (a new piece), so +3 is reached surely.
  const FromEachStart each = fromEachStart(kDeadEnd, 3, {1, 1});
  for (int32_t start = 0; start < 2; ++start) {
    EXPECT_FALSE(each.from[start].reachedSurely) << start;
    EXPECT_TRUE(std::isinf(each.from[start].cost)) << start;
    const CostMoments m = costMoments(kDeadEnd, start, 3, {1, 1});
    EXPECT_FALSE(m.reachedSurely);
    EXPECT_TRUE(std::isinf(m.costMean) && std::isinf(m.costSd));
  }
  // From +2: a geometric number of attempts at one half, each 1 coke; a new piece per failure.
  const CostMoments m = costMoments(kDeadEnd, 2, 3, {1, 1});
  EXPECT_TRUE(m.reachedSurely);
  EXPECT_NEAR(static_cast<double>(m.attemptsMean), 2.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.piecesMean), 2.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.costMean), 3.0, 1e-15);
  // Cost = 2N - 1 with N geometric: Var = 4 (1 - p) / p^2 = 8.
  EXPECT_NEAR(static_cast<double>(m.costSd), std::sqrt(8.0), 1e-15);
  // +0 to +1 does not pass +1's dead end.
  EXPECT_TRUE(costMoments(kDeadEnd, 0, 1, {1, 1}).reachedSurely);
}

}  // namespace
}  // namespace enhance
