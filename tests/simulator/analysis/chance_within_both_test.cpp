// The chance within a coke budget and a pieces budget together: against a plain programme over
// (coke left, pieces left, level) on small budgets, and against the one-budget chances where the
// other budget cannot bind.
#include "simulator/analysis/chance_within_both.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"
#include "support/hand_machines.h"

namespace enhance {
namespace {

// reach[c][e][L]: the chance from level L with c coke and e pieces left (the one in hand
// counted). Coke ascending; levels descending, so that a free sure step reads its next level.
std::vector<long double> plainProgramme(const Machine& machine, int32_t target, int32_t coke,
                                        int32_t pieces) {
  const auto at = [&](int32_t c, int32_t e, int32_t level) {
    return static_cast<size_t>((c * (pieces + 1) + e) * target + level);
  };
  std::vector<long double> reach(static_cast<size_t>((coke + 1) * (pieces + 1) * target), 0);
  for (int32_t c = 0; c <= coke; ++c)
    for (int32_t e = 1; e <= pieces; ++e)
      for (int32_t level = target - 1; level >= 0; --level) {
        const LevelRule& rule = machine.levels[level];
        const int32_t left = c - rule.cokePerAttempt;
        if (left < 0) continue;
        const long double p = rule.successChance;
        long double chance = p * (level + 1 == target ? 1 : reach[at(left, e, level + 1)]);
        if (p < 1) {
          const int32_t e2 = rule.failureLosesPiece ? e - 1 : e;
          if (e2 >= 1) chance += (1 - p) * reach[at(left, e2, rule.levelAfterFailure)];
        }
        reach[at(c, e, level)] = chance;
      }
  return reach;
}

// The same programme for one start at large budgets: only the coke layers a price reaches back
// to are kept, a ring as deep as the dearest attempt.
long double backwardProgramme(const Machine& machine, int32_t start, int32_t target, int32_t coke,
                              int32_t pieces) {
  int32_t depth = 1;
  for (int32_t level = 0; level < target; ++level)
    depth = std::max(depth, machine.levels[level].cokePerAttempt + 1);
  const auto at = [&](int32_t c, int32_t e, int32_t level) {
    return static_cast<size_t>(((c % depth) * (pieces + 1) + e) * target + level);
  };
  std::vector<long double> reach(static_cast<size_t>(depth * (pieces + 1) * target), 0);
  for (int32_t c = 0; c <= coke; ++c)
    for (int32_t e = 1; e <= pieces; ++e)
      for (int32_t level = target - 1; level >= 0; --level) {
        const LevelRule& rule = machine.levels[level];
        const int32_t left = c - rule.cokePerAttempt;
        long double chance = 0;
        if (left >= 0) {
          const long double p = rule.successChance;
          chance = p * (level + 1 == target ? 1 : reach[at(left, e, level + 1)]);
          const int32_t e2 = rule.failureLosesPiece ? e - 1 : e;
          if (p < 1 && e2 >= 1) chance += (1 - p) * reach[at(left, e2, rule.levelAfterFailure)];
        }
        reach[at(c, e, level)] = chance;
      }
  return reach[at(coke, pieces, start)];
}

struct BudgetCase {
  const char* name;
  const Machine* machine;
  int32_t target;
  int32_t coke;
  int32_t pieces;
};

TEST(ChanceWithinBoth, AgreesWithAPlainProgrammeOverBothBudgets) {
  const BudgetCase cases[] = {
      {"ladder", &kLosingLadder, 3, 60, 7},
      {"ladder, to +2", &kLosingLadder, 2, 25, 4},
      {"free steps, to +2", &kFreeSteps, 2, 30, 5},
      {"design, to +12", &kDesignMachine, 12, 400, 6},
  };
  for (const BudgetCase& c : cases) {
    const std::vector<long double> reach = plainProgramme(*c.machine, c.target, c.coke, c.pieces);
    for (int32_t start = 0; start < c.target; ++start)
      for (int32_t coke = 0; coke <= c.coke; coke += 1 + coke / 4) {
        std::vector<double> table(static_cast<size_t>(c.pieces));
        ASSERT_EQ(
            chancesWithinBothByPieces(*c.machine, start, c.target, coke, c.pieces, table.data()),
            BothStatus::kExact);
        for (int32_t e = 1; e <= c.pieces; ++e) {
          char what[96];
          std::snprintf(what, sizeof what, "%s from +%d, %d coke, %d pieces", c.name, start, coke,
                        e);
          const double expected = static_cast<double>(
              reach[static_cast<size_t>((coke * (c.pieces + 1) + e) * c.target + start)]);
          const ChanceWithinBoth one = chanceWithinBoth(*c.machine, start, c.target, coke, e);
          EXPECT_EQ(one.status, BothStatus::kExact) << what;
          EXPECT_NEAR(one.chance, expected, 1e-12 * expected + 1e-300) << what;
          EXPECT_NEAR(table[static_cast<size_t>(e - 1)], expected, 1e-12 * expected + 1e-300)
              << what;
        }
      }
  }
}

TEST(ChanceWithinBoth, PiecesThatCannotBindLeaveTheCokeChance) {
  // +0 to +12 loses a piece for 67 coke at least (+0..+9 climbed, one attempt at +10): 30000
  // coke loses at most 447, and a budget of 10^9 pieces is no limit.
  for (const int64_t coke : {0, 66, 500, 4000, 30000}) {
    const ChanceWithinBoth both = chanceWithinBoth(kDesignMachine, 0, 12, coke, 1000000000);
    ASSERT_EQ(both.status, BothStatus::kExact) << coke;
    const double expected = chanceWithinCoke(kDesignMachine, 0, 12, coke);
    EXPECT_NEAR(both.chance, expected, 1e-9 * expected + 1e-14) << coke;
  }
}

TEST(ChanceWithinBoth, CokeThatCannotBindLeavesThePiecesChance) {
  // +3 to +11 spends about 10^3 coke on average: the chance of needing more than 10^5 is far
  // below a rounding.
  for (const int64_t pieces : {1, 2, 5, 40, 1000}) {
    const ChanceWithinBoth both = chanceWithinBoth(kDesignMachine, 3, 11, 100000, pieces);
    ASSERT_EQ(both.status, BothStatus::kExact) << pieces;
    EXPECT_LT(both.setAside, kBothErrorBound) << pieces;
    const double expected = chanceWithinEquipment(kDesignMachine, 3, 11, pieces);
    EXPECT_NEAR(both.chance, expected, 1e-9 * expected) << pieces;
  }
}

// Budgets a player aiming at +16 owns, where both bind: the lives' renewal (by its generating
// functions at 100,000 coke and 245 pieces, where some 245 lives spend the coke) against the
// plain programme over every (coke left, pieces left, level).
TEST(ChanceWithinBoth, LargeBudgetsAgreeWithABackwardProgramme) {
  const BudgetCase cases[] = {
      {"the issue's budgets", &kDesignMachine, 16, 200000, 30},
      {"both binding", &kDesignMachine, 16, 100000, 245},
      {"two places to start again", &kLosingLadder, 3, 20000, 2000},
  };
  for (const BudgetCase& c : cases) {
    const double expected =
        static_cast<double>(backwardProgramme(*c.machine, 0, c.target, c.coke, c.pieces));
    const ChanceWithinBoth both = chanceWithinBoth(*c.machine, 0, c.target, c.coke, c.pieces);
    ASSERT_EQ(both.status, BothStatus::kExact) << c.name;
    EXPECT_LT(both.setAside, kBothErrorBound) << c.name;
    EXPECT_NEAR(both.chance, expected, 1e-12) << c.name;
  }
}

// One attempt of 200 coke, an even chance, a loss on failure: within C coke and e pieces the set
// fails only when its first min(e, C / 200) attempts all fail, so the chance is
// 1 - 2^-min(e, C / 200), by hand. So dear a loss takes the pieces bound's generating functions
// below the least long double at the far end of its search: a sum of nothing there is no bound.
TEST(ChanceWithinBoth, DearLossesStillLetThePiecesBind) {
  const Machine dear = handMachine({{0.5, 0, true, 200}, {0.5, 0, false, 1}, {0.0, 0, true, 1}});
  const struct {
    int64_t coke;
    int64_t pieces;
    double expected;
  } cases[] = {
      {2000, 1, 0.5},       {2000, 3, 0.875}, {2000, 9, 1 - 0x1p-9},
      {2000, 11, 1 - 0x1p-10}, {100000, 1, 0.5}, {100000, 30, 1 - 0x1p-30},
  };
  for (const auto& c : cases) {
    const ChanceWithinBoth both = chanceWithinBoth(dear, 0, 1, c.coke, c.pieces);
    ASSERT_EQ(both.status, BothStatus::kExact) << c.coke << " " << c.pieces;
    EXPECT_NEAR(both.chance, c.expected, kBothErrorBound) << c.coke << " " << c.pieces;
  }
}

TEST(ChanceWithinBoth, EveryBudgetIsAnsweredButOnAFreeFailure) {
  // Once beyond the walk's limits; the joint chance is within each single one.
  const int64_t budgets[][2] = {{100001, 10}, {100000, 1001}, {1000000, 1000},
                                {100000000, 100000}, {1000000000000, 1000000000}};
  for (const auto& b : budgets) {
    const ChanceWithinBoth both = chanceWithinBoth(kDesignMachine, 0, 16, b[0], b[1]);
    ASSERT_EQ(both.status, BothStatus::kExact) << b[0] << " " << b[1];
    EXPECT_LT(both.setAside, kBothErrorBound) << b[0] << " " << b[1];
    EXPECT_LE(both.chance, chanceWithinCoke(kDesignMachine, 0, 16, b[0]) + kBothErrorBound);
    EXPECT_LE(both.chance, chanceWithinEquipment(kDesignMachine, 0, 16, b[1]) + kBothErrorBound);
  }
  double table[3];
  // +2 costs nothing and may fail: the walk over coke would have to take it for nothing.
  EXPECT_EQ(chanceWithinBoth(kFreeSteps, 0, 3, 10, 10).status, BothStatus::kFreeFailure);
  // No budget at all.
  EXPECT_EQ(chanceWithinBoth(kDesignMachine, 0, 5, -1, 10).chance, 0.0);
  EXPECT_EQ(chanceWithinBoth(kDesignMachine, 0, 5, 100, 0).chance, 0.0);
  EXPECT_EQ(chancesWithinBothByPieces(kDesignMachine, 0, 5, 100, 0, table), BothStatus::kExact);
  // A sure climb +0 to +3 costs exactly 6 coke and one piece.
  EXPECT_EQ(chanceWithinBoth(kDesignMachine, 0, 3, 5, 1).chance, 0.0);
  EXPECT_NEAR(chanceWithinBoth(kDesignMachine, 0, 3, 6, 1).chance, 1.0, kBothErrorBound);
}

}  // namespace
}  // namespace enhance
