// Every exact figure on machines given as data (twenty mixed levels, losses everywhere, the
// smallest machine), against plain forward walks written here: the sets' distribution carried
// attempt by attempt with raw sums of powers, and the chance of each coke total or piece count
// filled in over a whole array. No ring, no leap, no linear solve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "simulator/analysis/chance_curve.h"
#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"
#include "simulator/analysis/exact_figures.h"
#include "simulator/analysis/first_passage.h"
#include "simulator/analysis/until_reached.h"
#include "support/case_names.h"
#include "support/hand_machines.h"

namespace enhance {
namespace {

using testing::describe;

void expectRelative(double actual, long double expected, const std::string& what) {
  EXPECT_LE(std::fabs(static_cast<long double>(actual) - expected), 1e-9L * std::fabs(expected))
      << what << ": " << actual << " vs " << static_cast<double>(expected);
}

// One outcome of an attempt at `level`: where it leads (target + 1000 when it lands on the
// target), its chance and whether it loses the piece.
struct Outcome {
  int32_t to;
  long double chance;
  int32_t lost;
};

int32_t outcomes(const Machine& m, int32_t level, int32_t target, Outcome* out) {
  const LevelRule& rule = m.levels[level];
  const long double p = rule.successChance;
  int32_t n = 0;
  if (p > 0) out[n++] = {level + 1 == target ? -1 : level + 1, p, 0};
  if (p < 1) out[n++] = {rule.levelAfterFailure, 1 - p, rule.failureLosesPiece ? 1 : 0};
  return n;
}

// A set of at most `attempts` attempts: its chance, the mean attempts, and the moments of the
// coke and pieces of the sets that succeed, by raw sums of powers.
struct SetFigures {
  long double chance, attempts, cokeMean, cokeSd, piecesMean, piecesSd;
};

SetFigures walkSets(const Machine& m, int32_t start, int32_t target, int32_t attempts) {
  struct Mass {
    long double w, coke, coke2, lost, lost2;
  };
  std::vector<Mass> now(kMaxMachineLevels), next;
  now[static_cast<size_t>(start)].w = 1;
  Mass done{};
  long double expectedAttempts = 0;
  for (int32_t k = 0; k < attempts; ++k) {
    next.assign(kMaxMachineLevels, Mass{});
    for (int32_t level = 0; level <= m.top; ++level) {
      const Mass& a = now[static_cast<size_t>(level)];
      expectedAttempts += a.w;
      if (a.w == 0) continue;
      Outcome out[2];
      const int32_t n = outcomes(m, level, target, out);
      const long double c = m.levels[level].cokePerAttempt;
      for (int32_t i = 0; i < n; ++i) {
        const long double q = out[i].chance;
        const long double l = out[i].lost;
        Mass& b = out[i].to < 0 ? done : next[static_cast<size_t>(out[i].to)];
        b.w += q * a.w;
        b.coke += q * (a.coke + c * a.w);
        b.coke2 += q * (a.coke2 + 2 * c * a.coke + c * c * a.w);
        b.lost += q * (a.lost + l * a.w);
        b.lost2 += q * (a.lost2 + 2 * l * a.lost + l * l * a.w);
      }
    }
    now.swap(next);
  }
  const long double cokeMean = done.coke / done.w;
  const long double lostMean = done.lost / done.w;
  return {done.w,       expectedAttempts,
          cokeMean,     std::sqrt(done.coke2 / done.w - cokeMean * cokeMean),
          1 + lostMean, std::sqrt(done.lost2 / done.w - lostMean * lostMean)};
}

// The chance to have reached the target having spent at most u units of `price` (an attempt's
// coke, or 1 per attempt, or 1 per lost piece), u = 0..limit, trying with no limit: the chance
// of arriving at each (level, amount spent) filled in amount by amount, free moves (a kept
// piece when pieces are counted) within an amount by repeating them until nothing is left.
template <typename Price>
std::vector<long double> chanceWithin(const Machine& m, int32_t start, int32_t target,
                                      int64_t limit, Price price) {
  const size_t levels = static_cast<size_t>(m.top) + 1;
  std::vector<std::vector<long double>> arrive(static_cast<size_t>(limit) + 1,
                                               std::vector<long double>(levels, 0));
  std::vector<long double> within(static_cast<size_t>(limit) + 1, 0);
  long double ended = 0;
  for (int64_t u = 0; u <= limit; ++u) {
    std::vector<long double>& here = arrive[static_cast<size_t>(u)];
    if (u == 0) here[static_cast<size_t>(start)] = 1;
    // Moves of price 0 stay at this amount: pushed on until what moves is negligible.
    std::vector<long double> moving = here;
    for (long double left = 1; left > 1e-24L;) {
      std::vector<long double> free(levels, 0);
      left = 0;
      for (int32_t level = 0; level <= m.top; ++level) {
        const long double w = moving[static_cast<size_t>(level)];
        if (w == 0) continue;
        Outcome out[2];
        const int32_t n = outcomes(m, level, target, out);
        for (int32_t i = 0; i < n; ++i) {
          const int64_t cost = price(m, level, out[i]);
          const long double moved = w * out[i].chance;
          if (u + cost > limit) continue;
          if (out[i].to < 0) {
            if (cost == 0)
              ended += moved;
            else
              within[static_cast<size_t>(u + cost)] += moved;
          } else if (cost == 0) {
            free[static_cast<size_t>(out[i].to)] += moved;
            left += moved;
          } else {
            arrive[static_cast<size_t>(u + cost)][static_cast<size_t>(out[i].to)] += moved;
          }
        }
      }
      moving = free;
    }
    ended += within[static_cast<size_t>(u)];
    within[static_cast<size_t>(u)] = ended;
    std::vector<long double>().swap(here);
  }
  return within;
}

int64_t cokeOf(const Machine& m, int32_t level, const Outcome&) {
  return m.levels[level].cokePerAttempt;
}
int64_t oneAttempt(const Machine&, int32_t, const Outcome&) {
  return 1;
}
int64_t lostPiece(const Machine&, int32_t, const Outcome& o) {
  return o.lost;
}

// The smallest amount whose chance reaches q.
int64_t quantile(const std::vector<long double>& within, double q) {
  for (size_t u = 0; u < within.size(); ++u)
    if (within[u] >= q) return static_cast<int64_t>(u);
  return -1000;  // the walk was too short: the test's own fault
}

struct Case {
  const char* name;
  const Machine* machine;
  int32_t start, target;
  int32_t attempts;   // one set's cap
  int64_t cokeLimit;  // how far the coke walk goes: past the 99% budget
};

const Case kCases[] = {
    {"twenty", &kMixedTwenty, 0, 19, 400, 40000},
    {"twenty", &kMixedTwenty, 3, 15, 150, 20000},
    {"twenty, from above", &kMixedTwenty, 17, 12, 200, 20000},
    {"losses", &kAllLosses, 0, 5, 300, 20000},
    {"losses", &kAllLosses, 2, 3, 40, 2000},
    {"two", &kTwoLevels, 0, 2, 60, 400},
    {"two", &kTwoLevels, 0, 1, 10, 100},
    {"free steps", &kFreeSteps, 0, 4, 60, 3000},
    {"free steps", &kFreeSteps, 1, 3, 40, 400},
};

TEST(AnyMachine, ASetsFiguresAgreeWithItsDistributionWalked) {
  for (const Case& c : kCases) {
    const std::string what = describe(c.name, c.start, c.target);
    const SetFigures expected = walkSets(*c.machine, c.start, c.target, c.attempts);
    const ExactFigures f = exactFigures(*c.machine, c.start, c.target, c.attempts);
    expectRelative(f.successProbability, expected.chance, what + " chance");
    expectRelative(f.expectedAttempts, expected.attempts, what + " attempts");
    expectRelative(f.cokeMean, expected.cokeMean, what + " coke mean");
    expectRelative(f.cokeSd, expected.cokeSd, what + " coke sd");
    expectRelative(f.equipmentMean, expected.piecesMean, what + " pieces mean");
    if (expected.piecesSd > 1e-6L) expectRelative(f.equipmentSd, expected.piecesSd, what);
    // The curve's points are the same chances by another route.
    const std::vector<double> curve =
        chancesWithin(*c.machine, c.start, c.target, {1, c.attempts / 2, c.attempts});
    expectRelative(curve[2], expected.chance, what + " curve");
    expectRelative(curve[1], walkSets(*c.machine, c.start, c.target, c.attempts / 2).chance,
                   what + " curve, half");
  }
}

TEST(AnyMachine, QuantilesAndBudgetsAgreeWithTheWholeArrays) {
  for (const Case& c : kCases) {
    const std::string what = describe(c.name, c.start, c.target);
    const Machine& m = *c.machine;
    const std::vector<long double> byAttempts =
        chanceWithin(m, c.start, c.target, 5000, oneAttempt);
    const std::vector<long double> byCoke = chanceWithin(m, c.start, c.target, c.cokeLimit, cokeOf);
    const std::vector<long double> byPieces = chanceWithin(m, c.start, c.target, 400, lostPiece);
    const ChanceQuantiles attempts = attemptsForChances(m, c.start, c.target);
    const ChanceQuantiles coke = cokeBudgetsForChances(m, c.start, c.target);
    const ChanceQuantiles pieces = untilReached(m, c.start, c.target).equipmentFor;
    for (int32_t i = 0; i < kChanceCount; ++i) {
      EXPECT_EQ(attempts.at[i], quantile(byAttempts, kChances[i])) << what;
      EXPECT_EQ(coke.at[i], quantile(byCoke, kChances[i])) << what;
      // u pieces lost is u + 1 pieces used.
      EXPECT_EQ(pieces.at[i], quantile(byPieces, kChances[i]) + 1) << what;
    }
    for (const int64_t budget : {int64_t{1}, coke.at[0], coke.at[1] - 1, coke.at[2]})
      expectRelative(chanceWithinCoke(m, c.start, c.target, budget),
                     byCoke[static_cast<size_t>(budget)], what + " within coke");
    for (const int64_t used : {int64_t{1}, int64_t{2}, pieces.at[1]})
      expectRelative(chanceWithinEquipment(m, c.start, c.target, used),
                     byPieces[static_cast<size_t>(used - 1)], what + " within pieces");
  }
}

TEST(AnyMachine, KeepTryingAgreesWithThePopulationWalkedForward) {
  for (const Case& c : kCases) {
    if (c.start >= c.target) continue;  // the forward walk starts below the target
    const std::string what = describe(c.name, c.start, c.target);
    const WalkedTotals walked = walkForward(*c.machine, c.start, c.target, 0, 0);
    const UntilReached u = untilReached(*c.machine, c.start, c.target);
    expectRelative(u.attemptsMean, walked.mean[0], what + " attempts");
    expectRelative(u.attemptsSd, std::sqrt(walked.covariance[0][0]), what + " attempts sd");
    expectRelative(u.cokeMean, walked.mean[1], what + " coke");
    expectRelative(u.cokeSd, std::sqrt(walked.covariance[1][1]), what + " coke sd");
    expectRelative(u.equipmentMean, 1 + walked.mean[2], what + " pieces");
    expectRelative(u.equipmentSd, std::sqrt(walked.covariance[2][2]), what + " pieces sd");
  }
}

// +1 climbs to +2, which keeps its level for ever: the target is out of reach, and every
// figure says so rather than dividing by zero or walking for ever.
TEST(AnyMachine, ATargetOutOfReachGivesNoChanceAndEndlessTotals) {
  const ExactFigures f = exactFigures(kTwoLevels, 1, 1, 50);
  EXPECT_EQ(f.successProbability, 0.0);
  EXPECT_NEAR(f.expectedAttempts, 50.0, 1e-12);  // every set runs to its cap
  EXPECT_TRUE(std::isnan(f.cokeMean));
  EXPECT_EQ(chancesWithin(kTwoLevels, 1, 1, {1000})[0], 0.0);
  const UntilReached u = untilReached(kTwoLevels, 1, 1);
  EXPECT_EQ(u.attemptsMean, std::numeric_limits<double>::infinity());
  EXPECT_EQ(u.equipmentSd, std::numeric_limits<double>::infinity());
  for (int32_t i = 0; i < kChanceCount; ++i) {
    EXPECT_EQ(u.equipmentFor.at[i], kBeyondLimit);
    EXPECT_EQ(attemptsForChances(kTwoLevels, 1, 1).at[i], kBeyondLimit);
    EXPECT_EQ(cokeBudgetsForChances(kTwoLevels, 1, 1).at[i], kBeyondLimit);
  }
  EXPECT_EQ(chanceWithinCoke(kTwoLevels, 1, 1, 1000000), 0.0);
  EXPECT_EQ(chanceWithinEquipment(kTwoLevels, 1, 1, 1000), 0.0);
  // The same machine from below the stuck levels reaches surely.
  EXPECT_NEAR(untilReached(kTwoLevels, 0, 1).attemptsMean, 1 / 0.6, 1e-15);
}

// Coke walked in units of the prices' greatest common divisor: a machine whose every price is
// a thousand times another's needs exactly a thousand times the budget.
TEST(AnyMachine, CokeIsWalkedInUnitsOfThePricesCommonDivisor) {
  Machine dear = kAllLosses;
  for (LevelRule& rule : dear.levels) rule.cokePerAttempt *= 1000;
  const ChanceQuantiles cheap = cokeBudgetsForChances(kAllLosses, 0, 5);
  const ChanceQuantiles scaled = cokeBudgetsForChances(dear, 0, 5);
  for (int32_t i = 0; i < kChanceCount; ++i) EXPECT_EQ(scaled.at[i], 1000 * cheap.at[i]);
  EXPECT_EQ(chanceWithinCoke(dear, 0, 5, 1000 * cheap.at[1] + 999),
            chanceWithinCoke(kAllLosses, 0, 5, cheap.at[1]));
  EXPECT_EQ(chanceWithinCoke(dear, 0, 5, 999), 0.0);
}

// Prices thousands of units apart are refused by the coke walks (the ring would not fit); the
// other figures stand.
TEST(AnyMachine, CokeWalksRefusePricesFarApart) {
  Machine farApart = kAllLosses;
  farApart.levels[2].cokePerAttempt = 1000000;
  for (int32_t i = 0; i < kChanceCount; ++i)
    EXPECT_EQ(cokeBudgetsForChances(farApart, 0, 3).at[i], kNotWalked);
  EXPECT_TRUE(std::isnan(chanceWithinCoke(farApart, 0, 3, 100)));
  EXPECT_GT(attemptsForChances(farApart, 0, 3).at[0], 0);
  EXPECT_TRUE(std::isfinite(untilReached(farApart, 0, 3).cokeMean));
}

// Attempts that cost nothing are passed within the coke that reaches them; a set may then end
// having spent none: from +2 of kFreeSteps, 0.3 of them by its free success. With every attempt
// free, every set ends at 0.
TEST(AnyMachine, FreeAttemptsEndWithinTheCokeSpentBefore) {
  const std::vector<long double> byCoke = chanceWithin(kFreeSteps, 2, 3, 400, cokeOf);
  for (const int64_t budget : {0, 1, 2, 7, 100})
    expectRelative(chanceWithinCoke(kFreeSteps, 2, 3, budget), byCoke[static_cast<size_t>(budget)],
                   "from +2, within " + std::to_string(budget));
  expectRelative(chanceWithinCoke(kFreeSteps, 2, 3, 0), 0.3L, "from +2, within 0");

  Machine allFree = kFreeSteps;
  for (LevelRule& rule : allFree.levels) rule.cokePerAttempt = 0;
  for (int32_t i = 0; i < kChanceCount; ++i)
    EXPECT_EQ(cokeBudgetsForChances(allFree, 0, 4).at[i], 0);
  EXPECT_EQ(chanceWithinCoke(allFree, 0, 4, 0), 1.0);
}

}  // namespace
}  // namespace enhance
