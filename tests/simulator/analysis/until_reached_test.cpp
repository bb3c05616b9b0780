// The keep-trying figures: totals against a quadruple-precision solve of the chain written
// again from the rules table (raw second moments, pivoting elimination), the pieces and coke
// chances against plain programmes over lives and over coke, and both against players
// simulated with a fixed seed.
#include "simulator/analysis/until_reached.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"
#include "simulator/analysis/first_passage.h"
#include "simulator/rules/machine_rules.h"

#include "support/quad_solve.h"

namespace enhance {
namespace {

using testing::Quad;
using testing::solve;

std::string describe(int32_t s, int32_t t) {
  char text[48];
  std::snprintf(text, sizeof text, "+%d to +%d", s, t);
  return text;
}

// One outcome of an attempt, straight from the rules table.
struct Move {
  size_t from;
  size_t to;  // meaningless when it reaches the target
  Quad chance;
  int32_t coke;
  int32_t lost;
  bool reaches;
};

std::vector<Move> movesFor(int32_t target) {
  std::vector<Move> moves;
  for (int32_t level = 0; level < kLevelCount; ++level) {
    const LevelRule& r = kLevelRules[level];
    const Quad success = r.successChance;
    const size_t from = static_cast<size_t>(level);
    if (success > 0)
      moves.push_back({from, from + 1, success, r.cokePerAttempt, 0, level + 1 == target});
    if (success < 1)
      moves.push_back({from, static_cast<size_t>(r.levelAfterFailure), 1 - success,
                       r.cokePerAttempt, r.failureLosesPiece ? 1 : 0, false});
  }
  return moves;
}

// Mean and standard deviation of a cost summed until the target is reached, from
// (I - Q) m = E[cost] and (I - Q) s = E[cost^2 + 2 cost m_next].
struct Total {
  double mean;
  double sd;
};

template <typename Cost>
Total referenceTotal(int32_t start, int32_t target, Cost cost) {
  const std::vector<Move> moves = movesFor(target);
  std::vector<std::vector<Quad>> a(kLevelCount, std::vector<Quad>(kLevelCount, 0));
  std::vector<Quad> first(kLevelCount, 0);
  for (size_t i = 0; i < kLevelCount; ++i) a[i][i] = 1;
  for (const Move& m : moves) {
    if (!m.reaches) a[m.from][m.to] -= m.chance;
    first[m.from] += m.chance * cost(m);
  }
  const std::vector<Quad> mean = solve(a, first);
  std::vector<Quad> second(kLevelCount, 0);
  for (const Move& m : moves) {
    const Quad c = cost(m);
    second[m.from] += m.chance * (c * c + (m.reaches ? 0 : 2 * c * mean[m.to]));
  }
  const std::vector<Quad> raw = solve(a, second);
  const size_t from = static_cast<size_t>(start);
  const Quad variance = raw[from] - mean[from] * mean[from];
  return {static_cast<double>(mean[from]),
          variance > 0 ? std::sqrt(static_cast<double>(variance)) : 0.0};
}

void expectRelative(double actual, double expected, double tolerance, const std::string& what) {
  EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected))
      << what << ": " << actual << " vs " << expected;
}

TEST(UntilReached, TotalsAgreeWithAnotherSolveOfTheChain) {
  for (int32_t start = 0; start <= 15; ++start)
    for (int32_t target = 1; target <= 16; ++target) {
      const UntilReached u = untilReached(kDesignMachine, start, target);
      const Total attempts = referenceTotal(start, target, [](const Move&) { return Quad(1); });
      const Total coke = referenceTotal(start, target, [](const Move& m) { return Quad(m.coke); });
      const Total lost = referenceTotal(start, target, [](const Move& m) { return Quad(m.lost); });
      const std::string what = describe(start, target);
      // A spread that is truly 0 may come out as a few roundings of the mean.
      const auto expectTotal = [&](double mean, double sd, const Total& e, const std::string& of) {
        expectRelative(mean, e.mean, 1e-12, what + " " + of);
        EXPECT_LE(std::fabs(sd - e.sd), 1e-12 * e.sd + 1e-16 * e.mean)
            << what << " " << of << " sd: " << sd << " vs " << e.sd;
      };
      expectTotal(u.attemptsMean, u.attemptsSd, attempts, "attempts");
      expectTotal(u.cokeMean, u.cokeSd, coke, "coke");
      expectTotal(u.equipmentMean, u.equipmentSd, {1 + lost.mean, lost.sd}, "pieces");
    }
}

TEST(UntilReached, WorkedByHand) {
  // +0 to +3 never fails: 3 attempts, 6 coke, one piece, no spread at all.
  const UntilReached climb = untilReached(kDesignMachine, 0, 3);
  EXPECT_EQ(climb.attemptsMean, 3.0);
  EXPECT_EQ(climb.cokeMean, 6.0);
  EXPECT_EQ(climb.equipmentMean, 1.0);
  EXPECT_EQ(climb.attemptsSd, 0.0);
  EXPECT_EQ(climb.cokeSd, 0.0);
  EXPECT_EQ(climb.equipmentSd, 0.0);
  // +15 to +1 always loses the piece once (at +15, or at +16 after a success), then climbs.
  const double p = kLevelRules[15].successChance;
  const UntilReached down = untilReached(kDesignMachine, 15, 1);
  expectRelative(down.attemptsMean, 2 + p, 1e-15, "+15 to +1 attempts");
  expectRelative(down.cokeMean, 18 + 18 * p, 1e-15, "+15 to +1 coke");
  expectRelative(down.cokeSd, 18 * std::sqrt(p * (1 - p)), 1e-14, "+15 to +1 coke sd");
  EXPECT_EQ(down.equipmentMean, 2.0);
  EXPECT_EQ(down.equipmentSd, 0.0);
  for (const int64_t pieces : down.equipmentFor.at) EXPECT_EQ(pieces, 2);
}

TEST(UntilReached, WhatPlayersAreToldForPlus12) {
  const UntilReached u = untilReached(kDesignMachine, 0, 12);
  EXPECT_NEAR(u.attemptsMean, 818.36, 0.01);
  EXPECT_NEAR(u.cokeMean, 4293.32, 0.01);
  EXPECT_NEAR(u.equipmentMean, 10.535, 0.001);
  // About one player in four makes it with 3 pieces or fewer.
  EXPECT_NEAR(chanceWithinEquipment(kDesignMachine, 0, 12, 3), 0.2586, 0.0001);
}

// The chance to reach within `pieces` pieces from a chain over (level, pieces lost so far),
// absorbed when the target is reached or one piece too many is lost.
double referencePiecesChance(int32_t start, int32_t target, int32_t pieces) {
  const std::vector<Move> moves = movesFor(target);
  const size_t n = static_cast<size_t>(kLevelCount * pieces);
  const auto index = [](size_t level, int32_t lost) {
    return static_cast<size_t>(lost * kLevelCount) + level;
  };
  std::vector<std::vector<Quad>> a(n, std::vector<Quad>(n, 0));
  std::vector<Quad> b(n, 0);
  for (size_t i = 0; i < n; ++i) a[i][i] = 1;
  for (int32_t lost = 0; lost < pieces; ++lost)
    for (const Move& m : moves) {
      if (m.reaches)
        b[index(m.from, lost)] += m.chance;
      else if (lost + m.lost < pieces)
        a[index(m.from, lost)][index(m.to, lost + m.lost)] -= m.chance;
    }
  return static_cast<double>(solve(a, b)[index(static_cast<size_t>(start), 0)]);
}

TEST(UntilReached, PiecesChanceAgreesWithAChainThatCountsThem) {
  for (int32_t start : {0, 9, 12, 15})
    for (int32_t target : {5, 10, 13, 16})
      for (int32_t pieces = 1; pieces <= 4; ++pieces)
        EXPECT_NEAR(chanceWithinEquipment(kDesignMachine, start, target, pieces),
                    referencePiecesChance(start, target, pieces), 1e-15)
            << describe(start, target) << " within " << pieces;
}

TEST(UntilReached, PiecesChanceFarOutIsGeometricInTheLives) {
  // Every lost piece is replaced at +0, so after the first piece each one reaches the target
  // with the same chance a: P(E) = a_start + (1 - a_start) (1 - (1 - a)^(E - 1)).
  for (const LevelRule& r : kLevelRules)
    ASSERT_TRUE(!r.failureLosesPiece || r.levelAfterFailure == 0);
  struct Case {
    int32_t start, target;
    int64_t pieces;
  };
  for (const Case& c : {Case{0, 16, 1000000000}, Case{0, 16, 100000}, Case{0, 16, 14846},
                        Case{12, 13, 1000}, Case{15, 16, 777777}, Case{5, 5, 3}}) {
    const long double first = referencePiecesChance(c.start, c.target, 1);
    const long double each = referencePiecesChance(0, c.target, 1);
    const long double unlucky =
        std::exp(static_cast<long double>(c.pieces - 1) * std::log1p(-each));
    EXPECT_NEAR(chanceWithinEquipment(kDesignMachine, c.start, c.target, c.pieces),
                static_cast<double>(first + (1 - first) * (1 - unlucky)), 1e-14)
        << describe(c.start, c.target) << " within " << c.pieces;
  }
  EXPECT_EQ(chanceWithinEquipment(kDesignMachine, 0, 16, 0), 0.0);
}

TEST(UntilReached, PiecesQuantilesAreWhereTheChanceFirstReachesEachLevel) {
  for (int32_t start = 0; start <= 15; ++start)
    for (int32_t target = 1; target <= 16; ++target) {
      const ChanceQuantiles q = untilReached(kDesignMachine, start, target).equipmentFor;
      for (int32_t i = 0; i < kChanceCount; ++i) {
        ASSERT_GE(q.at[i], 1) << describe(start, target);
        EXPECT_GE(chanceWithinEquipment(kDesignMachine, start, target, q.at[i]), kChances[i])
            << describe(start, target) << " q " << kChances[i];
        EXPECT_LT(chanceWithinEquipment(kDesignMachine, start, target, q.at[i] - 1), kChances[i])
            << describe(start, target) << " q " << kChances[i];
      }
    }
}

// P(ended within c coke) for every c up to the budget: each level's chance pushed forward by
// the attempt's price into a table over all the coke spent.
std::vector<long double> cokeChancesUpTo(int32_t start, int32_t target, int32_t budget) {
  const std::vector<Move> moves = movesFor(target);
  std::vector<std::array<long double, kLevelCount>> at(static_cast<size_t>(budget) + 1);
  std::vector<long double> within(static_cast<size_t>(budget) + 1, 0.0L);
  at[0][static_cast<size_t>(start)] = 1.0L;
  for (int32_t spent = 0; spent <= budget; ++spent) {
    const size_t now = static_cast<size_t>(spent);
    if (spent > 0) within[now] += within[now - 1];
    for (const Move& m : moves) {
      const long double mass = at[now][m.from];
      const int32_t paid = spent + m.coke;
      if (mass == 0.0L || paid > budget) continue;
      const long double chance = static_cast<long double>(m.chance);
      if (m.reaches)
        within[static_cast<size_t>(paid)] += mass * chance;
      else
        at[static_cast<size_t>(paid)][m.to] += mass * chance;
    }
  }
  return within;
}

TEST(UntilReached, CokeChanceAgreesWithAProgrammeOverCoke) {
  struct Case {
    int32_t start, target, budget;
  };
  // +0 to +12 runs well past the point where the chance starts being extrapolated.
  for (const Case& c : {Case{0, 12, 60000}, Case{0, 5, 300}, Case{3, 13, 20000}, Case{15, 10, 3000},
                        Case{7, 7, 2000}, Case{0, 1, 3}}) {
    const std::vector<long double> within = cokeChancesUpTo(c.start, c.target, c.budget);
    for (int32_t coke = 0; coke <= c.budget; coke += coke < 400 ? 1 : 389)
      EXPECT_NEAR(chanceWithinCoke(kDesignMachine, c.start, c.target, coke),
                  static_cast<double>(within[static_cast<size_t>(coke)]), 1e-14)
          << describe(c.start, c.target) << " within " << coke;
  }
}

TEST(UntilReached, CokeChanceFarOutAgreesWithAWalkWithoutLeaps) {
  // From the same walk in long double taking all 10^8 units.
  EXPECT_NEAR(chanceWithinCoke(kDesignMachine, 0, 16, 100000000), 0.99998891884840457, 1e-14);
  EXPECT_NEAR(chanceWithinCoke(kDesignMachine, 0, 16, 6074881), 0.5000000275958506, 1e-14);
  EXPECT_EQ(chanceWithinCoke(kDesignMachine, 0, 16, 1000000000000), 1.0);
  EXPECT_EQ(chanceWithinCoke(kDesignMachine, 0, 16, 0), 0.0);
  // The coke quantiles of the walk that finds them, read back.
  for (const auto& [start, target] : {std::pair{0, 16}, std::pair{0, 12}, std::pair{9, 14}}) {
    const ChanceQuantiles q = cokeBudgetsForChances(kDesignMachine, start, target);
    for (int32_t i = 0; i < kChanceCount; ++i) {
      EXPECT_GE(chanceWithinCoke(kDesignMachine, start, target, q.at[i]), kChances[i])
          << describe(start, target);
      EXPECT_LT(chanceWithinCoke(kDesignMachine, start, target, q.at[i] - 1), kChances[i])
          << describe(start, target);
    }
  }
}

TEST(UntilReached, CokeChancesInOneWalkMatchSingleAnswers) {
  // Zero, repeats, budgets inside the walk and past the point where it extrapolates.
  const int64_t budgets[] = {0, 0, 1, 7, 7, 500, 4999, 60000, 6074881, 100000000, 1000000000000};
  constexpr int32_t kCount = static_cast<int32_t>(std::size(budgets));
  for (const auto& [start, target] : {std::pair{0, 16}, std::pair{0, 12}, std::pair{15, 10}}) {
    double chances[kCount];
    chancesWithinCoke(kDesignMachine, start, target, budgets, chances, kCount);
    for (int32_t i = 0; i < kCount; ++i)
      EXPECT_EQ(chances[i], chanceWithinCoke(kDesignMachine, start, target, budgets[i]))
          << describe(start, target) << " within " << budgets[i];
  }
}

TEST(UntilReached, BudgetChancesAgreeWithPlayersSimulated) {
  static constexpr int32_t kStart = 0, kTarget = 12, kPlayers = 50000;
  constexpr int64_t kCokeBudgets[] = {3000, 9000, 30000};
  constexpr int64_t kPieceBudgets[] = {3, 24};
  std::mt19937_64 generator(20240623);
  int32_t withinCoke[3] = {}, withinPieces[2] = {};
  for (int32_t player = 0; player < kPlayers; ++player) {
    int32_t level = kStart;
    int64_t coke = 0, pieces = 1;
    for (;;) {
      const LevelRule& r = kLevelRules[level];
      coke += r.cokePerAttempt;
      if (std::ldexp(static_cast<double>(generator() >> 11), -53) < r.successChance) {
        if (++level == kTarget) break;
      } else {
        pieces += r.failureLosesPiece ? 1 : 0;
        level = r.levelAfterFailure;
      }
    }
    for (int32_t i = 0; i < 3; ++i) withinCoke[i] += coke <= kCokeBudgets[i];
    for (int32_t i = 0; i < 2; ++i) withinPieces[i] += pieces <= kPieceBudgets[i];
  }
  // Within 4.5 standard errors: a false alarm about once in 150000 seeds.
  const auto expectCount = [](int32_t count, double chance, const std::string& what) {
    const double expected = kPlayers * chance;
    EXPECT_LE(std::fabs(count - expected), 4.5 * std::sqrt(expected * (1 - chance)))
        << what << ": " << count << " of " << kPlayers << " against " << chance;
  };
  for (int32_t i = 0; i < 3; ++i)
    expectCount(withinCoke[i], chanceWithinCoke(kDesignMachine, kStart, kTarget, kCokeBudgets[i]),
                "coke " + std::to_string(kCokeBudgets[i]));
  for (int32_t i = 0; i < 2; ++i)
    expectCount(withinPieces[i],
                chanceWithinEquipment(kDesignMachine, kStart, kTarget, kPieceBudgets[i]),
                "pieces " + std::to_string(kPieceBudgets[i]));
}

}  // namespace
}  // namespace enhance
