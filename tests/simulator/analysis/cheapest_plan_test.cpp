// The cheapest plan: against every plan of small machines solved one by one (a pivoting
// elimination in quadruple precision), and against players who follow it, simulated with a
// fixed seed.
#include "simulator/analysis/cheapest_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "random/sfmt.h"
#include "simulator/analysis/cost_moments.h"
#include "support/quad_solve.h"
#include "support/hand_machines.h"

namespace enhance {
namespace {

using testing::Quad;
using testing::solve;

// A plan as the tests write it: the choice at each level, then after a loss at each level.
struct Plan {
  std::vector<int32_t> atLevel;
  std::vector<int32_t> afterLoss;
};

Quad priceOf(const BuyPrices& prices, int32_t level) {
  return level == 0 ? Quad(prices.piece) : Quad(prices.pieceAt[level]);
}

// The plan's expected cost from `start`: unknowns are the cost from each level and from
// "just lost a piece at each level".
Quad planCost(const Machine& machine, int32_t start, int32_t target, const BuyPrices& prices,
              const Plan& plan) {
  const size_t t = static_cast<size_t>(target);
  std::vector<std::vector<Quad>> a(2 * t, std::vector<Quad>(2 * t, 0));
  std::vector<Quad> b(2 * t, 0);
  for (size_t i = 0; i < 2 * t; ++i) a[i][i] = 1;
  for (size_t level = 0; level < t; ++level) {
    const LevelRule& rule = machine.levels[level];
    const size_t after = static_cast<size_t>(rule.levelAfterFailure);
    if (plan.atLevel[level] == kGoOn) {
      const Quad p = rule.successChance;
      b[level] += Quad(prices.coke) * rule.cokePerAttempt;
      if (level + 1 < t) a[level][level + 1] -= p;
      a[level][rule.failureLosesPiece ? t + level : after] -= 1 - p;
    } else {
      b[level] += priceOf(prices, plan.atLevel[level]);
      a[level][static_cast<size_t>(plan.atLevel[level])] -= 1;
    }
    const int32_t lost = plan.afterLoss[level];
    b[t + level] += lost == kGoOn ? Quad(prices.piece) : priceOf(prices, lost);
    a[t + level][lost == kGoOn ? after : static_cast<size_t>(lost)] -= 1;
  }
  return solve(a, b)[static_cast<size_t>(start)];
}

// Every plan of the machine: each level goes on or buys higher; each losing level takes the
// replacement or buys any level.
std::vector<Plan> everyPlan(const Machine& machine, int32_t target) {
  std::vector<Plan> plans = {{{}, {}}};
  for (int32_t level = 0; level < target; ++level) {
    std::vector<Plan> grown;
    for (const Plan& plan : plans)
      for (int32_t choice = kGoOn; choice < target; ++choice) {
        if (choice != kGoOn && choice <= level) continue;
        Plan more = plan;
        more.atLevel.push_back(choice);
        grown.push_back(more);
      }
    plans = grown;
  }
  for (int32_t level = 0; level < target; ++level) {
    const bool loses = machine.levels[level].failureLosesPiece;
    std::vector<Plan> grown;
    for (const Plan& plan : plans)
      for (int32_t choice = kGoOn; choice < (loses ? target : kGoOn + 1); ++choice) {
        Plan more = plan;
        more.afterLoss.push_back(choice);
        grown.push_back(more);
      }
    plans = grown;
  }
  return plans;
}

BuyPrices buyPrices(int64_t coke, int64_t piece, std::vector<int64_t> at) {
  BuyPrices prices{};
  prices.coke = coke;
  prices.piece = piece;
  for (size_t level = 0; level < at.size(); ++level) prices.pieceAt[level + 1] = at[level];
  return prices;
}

struct PriceCase {
  const char* name;
  const Machine* machine;
  int32_t target;
  BuyPrices prices;
};

std::vector<PriceCase> priceCases() {
  return {
      {"ladder, pieces dear", &kLosingLadder, 3, buyPrices(1, 1000, {1000, 1000})},
      {"ladder, +2 cheap", &kLosingLadder, 3, buyPrices(2, 5, {30, 9})},
      {"ladder, +1 cheap", &kLosingLadder, 3, buyPrices(3, 20, {4, 200})},
      {"ladder, coke dear", &kLosingLadder, 3, buyPrices(1000000000000, 1, {7, 40})},
      {"free steps", &kFreeSteps, 4, buyPrices(4, 11, {10, 30, 45})},
      {"free steps, +3 cheap", &kFreeSteps, 4, buyPrices(4, 11, {10, 30, 12})},
  };
}

std::string describe(const char* name, int32_t start) {
  char text[64];
  std::snprintf(text, sizeof text, "%s from +%d", name, start);
  return text;
}

TEST(CheapestPlan, NoPlanOfASmallMachineCostsLess) {
  for (const PriceCase& c : priceCases()) {
    const std::vector<Plan> plans = everyPlan(*c.machine, c.target);
    for (int32_t start = 0; start < c.target; ++start) {
      const std::string what = describe(c.name, start);
      Quad least = 1e300;
      for (const Plan& each : plans) {
        const Quad cost = planCost(*c.machine, start, c.target, c.prices, each);
        if (cost < least) least = cost;
      }
      const CheapestPlan plan = cheapestPlan(*c.machine, start, c.target, c.prices);
      ASSERT_TRUE(plan.reachedSurely) << what;
      const double expected = static_cast<double>(least);
      EXPECT_NEAR(static_cast<double>(plan.costMean), expected, 1e-10 * expected) << what;
      Plan found;
      for (int32_t level = 0; level < c.target; ++level) {
        found.atLevel.push_back(plan.atLevel[level]);
        found.afterLoss.push_back(plan.afterLoss[level]);
      }
      // The plan itself, solved here, costs the least too (its choices at levels the start
      // never reaches are free).
      const double own =
          static_cast<double>(planCost(*c.machine, start, c.target, c.prices, found));
      EXPECT_NEAR(own, expected, 1e-10 * expected) << what;
      const double keepTrying = static_cast<double>(
          costMoments(*c.machine, start, c.target, {c.prices.coke, c.prices.piece}).costMean);
      EXPECT_NEAR(static_cast<double>(plan.defaultCostMean), keepTrying, 1e-10 * keepTrying)
          << what;
    }
  }
}

TEST(CheapestPlan, PricesAtPlanChoices) {
  // A free +2 piece: straight to +2 from anywhere, and after every loss.
  const CheapestPlan free = cheapestPlan(kLosingLadder, 0, 3, buyPrices(1, 5, {1, 0}));
  EXPECT_EQ(free.atLevel[0], 2);
  EXPECT_EQ(free.atLevel[1], 2);
  EXPECT_EQ(free.atLevel[2], kGoOn);
  EXPECT_EQ(free.afterLoss[1], 2);
  EXPECT_EQ(free.afterLoss[2], 2);
  // From +2: 3 coke an attempt, 3/4 of them succeed: 4/3 attempts, 4 coke on average.
  EXPECT_NEAR(static_cast<double>(free.costMean), 4.0, 1e-15);
  // Nothing for sale: the machine's way, whatever the prices of coke and pieces.
  BuyPrices none = buyPrices(5, 7, {kNotForSale, kNotForSale});
  const CheapestPlan plain = cheapestPlan(kLosingLadder, 0, 3, none);
  for (int32_t level = 0; level < 3; ++level) {
    EXPECT_EQ(plain.atLevel[level], kGoOn) << level;
    EXPECT_EQ(plain.afterLoss[level], kGoOn) << level;
  }
  EXPECT_EQ(plain.costMean, plain.defaultCostMean);
  // All pieces free: buying +1 then +2 ties with buying +2, and after a loss the free
  // replacement ties with a free +2: the lower level, and the replacement.
  const CheapestPlan ties = cheapestPlan(kLosingLadder, 0, 3, buyPrices(1, 0, {0, 0}));
  EXPECT_EQ(ties.atLevel[0], 1);
  EXPECT_EQ(ties.atLevel[1], 2);
  EXPECT_EQ(ties.afterLoss[1], kGoOn);
  EXPECT_EQ(ties.afterLoss[2], kGoOn);
  EXPECT_NEAR(static_cast<double>(ties.costMean), 4.0, 1e-15);
}

TEST(CheapestPlan, TiesGoToGoingOn) {
  const CheapestPlan plan = cheapestPlan(kFreeSteps, 0, 2, [] {
    BuyPrices prices{};
    prices.coke = 4;
    prices.piece = 100;
    prices.pieceAt[1] = 0;
    return prices;
  }());
  // The free step costs nothing: going on ties with a free +1 piece.
  EXPECT_EQ(plan.atLevel[0], kGoOn);
}

// Players following the plan, one attempt at a time with the project's generator.
TEST(CheapestPlan, PlayersWhoFollowItPayItsMean) {
  const BuyPrices prices = buyPrices(3, 20, {4, 200});
  const int32_t target = 3;
  const CheapestPlan plan = cheapestPlan(kLosingLadder, 0, target, prices);
  RandomGenerator g{};
  seedWithInteger(g, 20240611u);
  const int32_t players = 200000;
  long double sum = 0;
  long double sumOfSquares = 0;
  for (int32_t player = 0; player < players; ++player) {
    long double cost = 0;
    int32_t level = 0;
    while (level < target) {
      if (plan.atLevel[level] != kGoOn) {
        level = plan.atLevel[level];
        cost += static_cast<long double>(prices.pieceAt[level]);
        continue;
      }
      const LevelRule& rule = kLosingLadder.levels[level];
      cost += static_cast<long double>(prices.coke * rule.cokePerAttempt);
      if (nextReal53(g) < rule.successChance) {
        ++level;
        continue;
      }
      const int32_t lostAt = level;
      level = rule.levelAfterFailure;
      if (!rule.failureLosesPiece) continue;
      const int32_t bought = plan.afterLoss[lostAt];
      if (bought == kGoOn) {
        cost += static_cast<long double>(prices.piece);
      } else {
        level = bought;
        cost += static_cast<long double>(bought == 0 ? prices.piece : prices.pieceAt[bought]);
      }
    }
    sum += cost;
    sumOfSquares += cost * cost;
  }
  const long double mean = sum / players;
  const long double sd = std::sqrt(sumOfSquares / players - mean * mean);
  const long double standardError = plan.costSd / std::sqrt(static_cast<long double>(players));
  EXPECT_LE(std::fabs(mean - plan.costMean), 4 * standardError)
      << static_cast<double>(mean) << " vs " << static_cast<double>(plan.costMean);
  EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(plan.costSd),
              0.02 * static_cast<double>(plan.costSd));
}

}  // namespace
}  // namespace enhance
