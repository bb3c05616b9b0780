// The attempts and coke a player needs to be 50, 90 and 99% sure: by hand, against the exact
// figures, and against a plain walk over coke that never leaps.
#include "simulator/analysis/first_passage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "simulator/analysis/exact_figures.h"
#include "simulator/rules/machine_rules.h"

namespace enhance {
namespace {

std::string describe(int32_t s, int32_t t) {
  char text[48];
  std::snprintf(text, sizeof text, "+%d to +%d", s, t);
  return text;
}

void expectQuantiles(const ChanceQuantiles& q, int64_t p50, int64_t p90, int64_t p99,
                     const std::string& what) {
  EXPECT_EQ(q.at[0], p50) << what << " at 50%";
  EXPECT_EQ(q.at[1], p90) << what << " at 90%";
  EXPECT_EQ(q.at[2], p99) << what << " at 99%";
}

TEST(FirstPassage, WorkedByHand) {
  // +0 to +3 always takes 3 attempts and 6 coke.
  expectQuantiles(attemptsForChances(kDesignMachine, 0, 3), 3, 3, 3, "attempts +0 to +3");
  expectQuantiles(cokeBudgetsForChances(kDesignMachine, 0, 3), 6, 6, 6, "coke +0 to +3");
  // +0 to +4: the straight climb (10 coke) has 99.7%.
  expectQuantiles(cokeBudgetsForChances(kDesignMachine, 0, 4), 10, 10, 10, "coke +0 to +4");
  // +0 to +5: the straight climb has 0.997 * 0.898 = 89.5%, one or two extra tries at +3
  // (4 coke each) bring 89.8%; a failure at +4 and the climb back from +3 (5 + 4 + 5 coke)
  // passes 90%: 24 coke and 7 attempts.
  const ChanceQuantiles coke = cokeBudgetsForChances(kDesignMachine, 0, 5);
  EXPECT_EQ(coke.at[0], 15);
  EXPECT_EQ(coke.at[1], 24);
  const ChanceQuantiles attempts = attemptsForChances(kDesignMachine, 0, 5);
  EXPECT_EQ(attempts.at[0], 5);
  EXPECT_EQ(attempts.at[1], 7);
}

TEST(FirstPassage, AttemptsAreWhereTheExactChanceFirstReachesEachLevel) {
  for (int32_t start : {0, 4, 9, 15})
    for (int32_t target : {5, 8, 10, 11, 13}) {
      const ChanceQuantiles q = attemptsForChances(kDesignMachine, start, target);
      for (int32_t i = 0; i < kChanceCount; ++i) {
        const int32_t n = static_cast<int32_t>(q.at[i]);
        ASSERT_GT(n, 0) << describe(start, target);
        EXPECT_GE(exactFigures(kDesignMachine, start, target, n).successProbability, kChances[i])
            << describe(start, target) << " q " << kChances[i];
        EXPECT_LT(exactFigures(kDesignMachine, start, target, n - 1).successProbability,
                  kChances[i])
            << describe(start, target) << " q " << kChances[i];
      }
    }
}

// The coke quantiles by a plain walk in long double: each attempt pushed forward from the
// smallest total still pending, no ring of layers and no leaps.
ChanceQuantiles plainCokeWalk(int32_t start, int32_t target) {
  using Levels = std::array<long double, kLevelCount>;
  std::map<int64_t, Levels> pending;  // coke spent on arrival -> chance at each level
  std::map<int64_t, long double> ended;
  pending[0][start] = 1.0L;
  long double reached = 0.0L;
  ChanceQuantiles result;
  int32_t found = 0;
  while (found < kChanceCount) {
    const auto [spent, levels] = *pending.begin();
    pending.erase(pending.begin());
    // Prices are positive: every set that ends within `spent` has been counted by now.
    for (auto e = ended.begin(); e != ended.end() && e->first <= spent; e = ended.erase(e)) {
      reached += e->second;
      while (found < kChanceCount && reached >= kChances[found]) result.at[found++] = e->first;
    }
    for (int32_t level = 0; level < kLevelCount; ++level) {
      if (levels[level] == 0.0L) continue;
      const LevelRule& r = kLevelRules[level];
      const int64_t paid = spent + r.cokePerAttempt;
      const long double success = r.successChance;
      if (level + 1 == target)
        ended[paid] += levels[level] * success;
      else if (level < kTopLevel)
        pending[paid][level + 1] += levels[level] * success;
      pending[paid][r.levelAfterFailure] += levels[level] * (1.0L - success);
    }
  }
  return result;
}

TEST(FirstPassage, CokeBudgetsAgreeWithAPlainWalk) {
  struct Case {
    int32_t start, target;
  };
  for (const Case& c : {Case{0, 12}, Case{3, 13}, Case{15, 10}, Case{10, 11}, Case{7, 7}}) {
    const ChanceQuantiles plain = plainCokeWalk(c.start, c.target);
    expectQuantiles(cokeBudgetsForChances(kDesignMachine, c.start, c.target), plain.at[0],
                    plain.at[1], plain.at[2], describe(c.start, c.target));
  }
}

TEST(FirstPassage, HardestCaseAgreesWithAWalkWithoutLeaps) {
  // From a run of the same walk taking every unit (some 5 * 10^7 of them, seconds long).
  expectQuantiles(attemptsForChances(kDesignMachine, 0, 16), 1154928, 3836560, 7673107,
                  "attempts +0 to +16");
  expectQuantiles(cokeBudgetsForChances(kDesignMachine, 0, 16), 6074881, 20180040, 40359960,
                  "coke +0 to +16");
}

}  // namespace
}  // namespace enhance
