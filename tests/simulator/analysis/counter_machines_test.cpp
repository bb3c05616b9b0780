// Machines that remember more than the level: a chance that rises with each failure in a row at a
// level, pity, and chance time after drops in a row, beside destroy chances and protection. Every
// figure here was worked out apart from the program, in exact rationals of the same doubles
// (counter_machines_reference.py, with fractions, which builds the states from the rules in
// words): keep-trying means by Gaussian elimination over the states, the chance within N
// attempts by walking the exact distribution forward, the cheapest plan by trying every plan of
// going on or buying.
#include <gtest/gtest.h>

#include "simulator/analysis/cheapest_plan.h"
#include "simulator/analysis/cost_moments.h"
#include "simulator/analysis/exact_figures.h"
#include "simulator/analysis/until_reached.h"
#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine_states.h"

namespace enhance {
namespace {

LevelRule level(double success, int32_t failTo, int32_t coke, double destroy = 0.0) {
  LevelRule rule{success, failTo, false, coke};
  rule.destroyChance = destroy;
  return rule;
}

// Honing-like: +0 rises by 0.1 a failure up to 0.8, with pity after 3; +1 rises by 0.05 up to
// 0.45 and may be destroyed (10%); +2 has pity after 2. Failures stay.
Machine honing() {
  Machine m{};
  m.top = 3;
  m.levels[0] = level(0.5, 0, 2);
  m.levels[0].successStep = 0.1;
  m.levels[0].successMax = 0.8;
  m.levels[0].pity = 3;
  m.levels[1] = level(0.3, 1, 3, 0.1);
  m.levels[1].successStep = 0.05;
  m.levels[1].successMax = 0.45;
  m.levels[2] = level(0.2, 2, 5);
  m.levels[2].pity = 2;
  m.levels[3] = level(0.0, 2, 5);
  return m;
}

// Star-force-like: failures drop a level from +1 up, +2 to +4 may be destroyed (the replacement
// at +1), chance time after 2 drops in a row; +3 and +4 can be protected, a protected failure
// staying at +3.
Machine starForce(bool perFailure) {
  Machine m{};
  m.top = 5;
  m.replacementLevel = 1;
  m.chanceTimeAfter = 2;
  m.protectionPerFailure = perFailure;
  m.levels[0] = level(0.9, 0, 1);
  m.levels[1] = level(0.7, 0, 2);
  m.levels[2] = level(0.6, 1, 3, 0.05);
  m.levels[3] = level(0.5, 2, 4, 0.1);
  m.levels[4] = level(0.4, 3, 5, 0.1);
  m.levels[5] = level(0.0, 4, 6);
  for (int32_t l = 3; l <= 4; ++l) {
    m.levels[l].protectable = true;
    m.levels[l].protectedFailTo = 3;
  }
  return m;
}

constexpr double kClose = 1e-12;

TEST(CounterMachines, KeepTryingFiguresAndTheChanceWithinAttempts) {
  const struct {
    const char* name;
    Machine machine;
    int32_t target, attempts;
    double chance, attemptsMean, coke, equipment, items, cost;  // cost: coke + 10 lost + 2 items
    size_t states;
  } cases[] = {
      {"honing", honing(), 3, 12, 0.9269467227082031, 7.5751351351351355, 25.34028314028314,
       1.287001287001287, 0.0, 28.21029601029601, 13},
      {"star force", starForce(false), 5, 20, 0.60460844390009, 21.467400793650793,
       63.67097222222222, 2.0208333333333335, 0.0, 73.87930555555556, 15},
      {"protected from +3", protectedFrom(starForce(false), 3), 5, 20, 0.8536957764042055,
       13.432936507936509, 44.14722222222222, 1.0833333333333333, 7.5, 59.980555555555554, 12},
      {"from +3, per failure", protectedFrom(starForce(true), 3), 5, 20, 0.8536957764042055,
       13.432936507936509, 44.14722222222222, 1.0833333333333333, 4.0, 52.980555555555554, 12},
      {"from +4, per failure", protectedFrom(starForce(true), 4), 5, 20, 0.6352445831369209,
       20.100738095238096, 60.662166666666664, 1.7416666666666667, 1.5, 71.07883333333334, 15},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(machineStates(c.machine).states.size(), c.states) << c.name;
    EXPECT_NEAR(exactFigures(c.machine, 0, c.target, c.attempts).successProbability, c.chance,
                kClose)
        << c.name;
    const UntilReached u = untilReached(c.machine, 0, c.target);
    EXPECT_NEAR(u.attemptsMean, c.attemptsMean, kClose * c.attemptsMean) << c.name;
    EXPECT_NEAR(u.cokeMean, c.coke, kClose * c.coke) << c.name;
    EXPECT_NEAR(u.equipmentMean, c.equipment, kClose * c.equipment) << c.name;
    EXPECT_NEAR(u.protectionMean, c.items, kClose * (1.0 + c.items)) << c.name;
    const CostMoments m = costMoments(c.machine, 0, c.target, {1, 10, 2});
    EXPECT_NEAR(static_cast<double>(m.costMean), c.cost, kClose * c.cost) << c.name;
    EXPECT_NEAR(static_cast<double>(m.attemptsMean), c.attemptsMean, kClose * c.attemptsMean)
        << c.name;
  }
}

TEST(CounterMachines, TheCheapestPlanBuysAfterALoss) {
  const struct {
    const char* name;
    Machine machine;
    int32_t target;
    int64_t buyAt[2][2];  // level, price
    double cost;
    int32_t lossLevel, bought;  // where a loss is answered by a purchase, and of what
  } cases[] = {
      {"honing", honing(), 3, {{2, 15}, {0, 0}}, 25.755, 1, 2},
      {"star force", starForce(false), 5, {{3, 20}, {4, 40}}, 72.58886752136752, 2, 3},
  };
  for (const auto& c : cases) {
    BuyPrices prices{};
    prices.coke = 1;
    prices.piece = 10;
    for (int64_t& price : prices.pieceAt) price = kNotForSale;
    for (const auto& buy : c.buyAt)
      if (buy[0] > 0) prices.pieceAt[buy[0]] = buy[1];
    const CheapestPlan plan = cheapestPlan(c.machine, 0, c.target, prices);
    EXPECT_TRUE(plan.reachedSurely) << c.name;
    EXPECT_NEAR(static_cast<double>(plan.costMean), c.cost, kClose * c.cost) << c.name;
    EXPECT_EQ(plan.afterLoss[c.lossLevel], c.bought) << c.name;
    for (int32_t l = 0; l < c.target; ++l) EXPECT_EQ(plan.atLevel[l], kGoOn) << c.name << l;
  }
}

}  // namespace
}  // namespace enhance
