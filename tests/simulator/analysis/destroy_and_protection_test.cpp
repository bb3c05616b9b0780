// A machine of the other games' kind: destroy chances beside failures that keep the piece, a
// replacement level, protection. Every figure here was worked out apart from the program, in exact
// rationals of the same doubles (a Python script with fractions: keep-trying means by Gaussian
// elimination of the level equations, chances by walking the exact distribution forward).
#include <gtest/gtest.h>

#include <cmath>

#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/exact_figures.h"
#include "simulator/analysis/exact_report.h"
#include "simulator/analysis/from_each_start.h"
#include "simulator/analysis/until_reached.h"
#include "simulator/rules/attempt_outcomes.h"

namespace enhance {
namespace {

// +1 and +2 may destroy (10% and 20%), the replacement starting at +0; both can be protected, a
// protected failure going to +1.
Machine destroyingMachine(bool perFailure) {
  Machine m{};
  m.top = 3;
  m.levels[0] = {1.0, 0, false, 1};
  m.levels[1] = {0.5, 0, false, 2, 0.1, true, 1};
  m.levels[2] = {0.4, 1, false, 3, 0.2, true, 1};
  m.levels[3] = {0.0, 2, false, 4};
  m.protectionPerFailure = perFailure;
  return m;
}

constexpr double kClose = 1e-13;

TEST(DestroyAndProtection, KeepTryingFiguresForEachChoiceOfProtection) {
  const struct {
    int32_t protectFrom;
    bool perFailure;
    double attempts, coke, equipment, items;
  } cases[] = {
      {kNoProtection, false, 11.5, 21.5, 2.0, 0.0},
      {1, false, 8.5, 18.5, 1.0, 7.5},
      {2, false, 11.0, 21.0, 1.5, 2.5},
      {1, true, 8.5, 18.5, 1.0, 4.0},
      {2, true, 11.0, 21.0, 1.5, 1.5},
  };
  for (const auto& c : cases) {
    const Machine m = protectedFrom(destroyingMachine(c.perFailure), c.protectFrom);
    const UntilReached u = untilReached(m, 0, 3);
    EXPECT_NEAR(u.attemptsMean, c.attempts, kClose * c.attempts) << c.protectFrom;
    EXPECT_NEAR(u.cokeMean, c.coke, kClose * c.coke) << c.protectFrom;
    EXPECT_NEAR(u.equipmentMean, c.equipment, kClose * c.equipment) << c.protectFrom;
    EXPECT_NEAR(u.protectionMean, c.items, kClose) << c.protectFrom;
  }
}

TEST(DestroyAndProtection, ChancesWithinAttemptsAndCoke) {
  const Machine none = destroyingMachine(false);
  EXPECT_NEAR(exactFigures(none, 0, 3, 10).successProbability, 0.586, kClose);
  EXPECT_NEAR(exactFigures(protectedFrom(none, 1), 0, 3, 10).successProbability, 0.7341375,
              kClose);
  EXPECT_NEAR(chanceWithinCoke(none, 0, 3, 20), 0.6145, kClose);
  EXPECT_NEAR(chanceWithinCoke(protectedFrom(none, 2), 0, 3, 20), 0.6275, kClose);
}

// Coke at 1, a piece at 10, an item at 2: cost = coke + 10 x pieces lost + 2 x items.
TEST(DestroyAndProtection, TheProtectionTableMarksTheCheapestChoice) {
  const struct {
    bool perFailure;
    double costs[3];  // none, from +1, from +2
    int32_t cheapest;
  } cases[] = {{false, {31.5, 33.5, 31.0}, 2}, {true, {31.5, 26.5, 29.0}, 1}};
  for (const auto& c : cases) {
    PricesAsked prices = noPricesAsked();
    prices.given = true;
    prices.prices.coke = 1;
    prices.prices.piece = 10;
    prices.prices.protection = 2;
    const ExactReport exact = exactReport(destroyingMachine(c.perFailure), {0, 3, 10, 1.0, 0, 0},
                                          {false, 0}, {false, 0}, prices);
    ASSERT_EQ(exact.protection.count, 3);
    const int32_t from[] = {kNoProtection, 1, 2};
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(exact.protection.protectFrom[i], from[i]);
      EXPECT_NEAR(static_cast<double>(exact.protection.costMean[i]), c.costs[i],
                  kClose * c.costs[i]);
    }
    EXPECT_EQ(exact.protection.cheapest, c.cheapest);
  }
}

// The means from each start price the protection items too: from +0 they are the table's costs.
TEST(DestroyAndProtection, TheMeansFromEachStartCountTheItems) {
  const struct {
    bool perFailure;
    int32_t protectFrom;
    double cost;
  } cases[] = {{false, 1, 33.5}, {false, 2, 31.0}, {true, 1, 26.5}, {true, 2, 29.0}};
  for (const auto& c : cases) {
    const Machine m = protectedFrom(destroyingMachine(c.perFailure), c.protectFrom);
    const FromEachStart from = fromEachStart(m, 3, {1, 10, 2});
    EXPECT_NEAR(static_cast<double>(from.from[0].cost), c.cost, kClose * c.cost)
        << c.perFailure << c.protectFrom;
  }
}

// A start above the target goes on until a success lands on it. From +3 (whose one attempt, 4
// coke, always fails and loses the piece, the replacement at +0): +0 then +1 (1 coke), then +1
// until it succeeds (2 coke a try, half the time): 9 coke, 2 pieces, cost 19 on the mean; within
// 9 coke it has had two tries at +1, so 3/4 of players, every one of them with 2 pieces.
TEST(DestroyAndProtection, AStartAboveTheTargetGoesOnUntilASuccessLandsOnIt) {
  Machine m{};
  m.top = 3;
  m.levels[0] = {1.0, 0, false, 1};
  m.levels[1] = {0.5, 1, false, 2};
  m.levels[2] = {0.5, 0, false, 3};
  m.levels[3] = {0.0, 0, true, 4};
  PricesAsked prices = noPricesAsked();
  prices.given = true;
  prices.prices.coke = 1;
  prices.prices.piece = 10;
  const struct {
    int64_t pieces;
    double both;
  } cases[] = {{1, 0.0}, {2, 0.75}};
  for (const auto& c : cases) {
    const ExactReport exact =
        exactReport(m, {3, 2, 10, 1.0, 0, 0}, {true, 9}, {true, c.pieces}, prices);
    EXPECT_NEAR(exact.chanceWithinCoke, 0.75, kClose);
    ASSERT_EQ(exact.both.status, BothStatus::kExact);
    EXPECT_NEAR(exact.both.chance, c.both, 1e-12) << c.pieces;
    EXPECT_TRUE(exact.cost.reachedSurely);
    EXPECT_NEAR(static_cast<double>(exact.cost.costMean), 19.0, kClose * 19.0);
    EXPECT_NEAR(static_cast<double>(exact.plan.costMean), 19.0, kClose * 19.0);
  }
}

}  // namespace
}  // namespace enhance
