// Where attempts spent fall among the players who keep trying: against the chance that a player
// has reached the target after n attempts, walked forward attempt by attempt.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simulator/analysis/exact_report.h"
#include "simulator/rules/machine.h"
#include "support/hand_machines.h"

namespace enhance {
namespace {

// The chance that a player from `start` has landed on `target` within n attempts, for n = 0..most.
std::vector<long double> reachedWithin(const Machine& machine, int32_t start, int32_t target,
                                       int64_t most) {
  std::vector<long double> reached(static_cast<size_t>(most) + 1, 0.0L);
  long double mass[kMaxMachineLevels] = {};
  mass[start] = 1;
  long double done = 0;
  for (int64_t n = 1; n <= most; ++n) {
    long double next[kMaxMachineLevels] = {};
    for (int32_t level = 0; level <= machine.top; ++level) {
      if (mass[level] == 0) continue;
      const LevelRule& rule = machine.levels[level];
      const long double p = rule.successChance;
      if (level + 1 == target)
        done += p * mass[level];
      else if (level < machine.top)
        next[level + 1] += p * mass[level];
      next[rule.levelAfterFailure] += (1 - p) * mass[level];
    }
    for (int32_t level = 0; level <= machine.top; ++level) mass[level] = next[level];
    reached[static_cast<size_t>(n)] = done;
  }
  return reached;
}

// The chance to land on `target` having spent at most c coke, for c = 0..most: the players walked
// forward by (level, coke so far), every attempt costing at least 1, and those past `most`
// dropped since they cannot count.
std::vector<long double> reachedWithinCoke(const Machine& machine, int32_t start, int32_t target,
                                           int64_t most) {
  const auto width = static_cast<size_t>(most) + 1;
  std::vector<long double> reached(width, 0.0L);
  std::vector<long double> mass(static_cast<size_t>(kMaxMachineLevels) * width, 0.0L);
  const auto at = [&](int32_t level, int64_t coke) -> long double& {
    return mass[static_cast<size_t>(level) * width + static_cast<size_t>(coke)];
  };
  at(start, 0) = 1;
  // Coke only grows, so a pass over the amounts in increasing order moves every player once.
  for (int64_t coke = 0; coke <= most; ++coke)
    for (int32_t level = 0; level <= machine.top; ++level) {
      const long double m = at(level, coke);
      if (m == 0) continue;
      const LevelRule& rule = machine.levels[level];
      const int64_t after = coke + rule.cokePerAttempt;
      if (after > most) continue;
      const long double p = rule.successChance;
      if (level + 1 == target)
        reached[static_cast<size_t>(after)] += p * m;
      else if (level < machine.top)
        at(level + 1, after) += p * m;
      at(rule.levelAfterFailure, after) += (1 - p) * m;
    }
  for (size_t c = 1; c < width; ++c) reached[c] += reached[c - 1];
  return reached;
}

// The chance to land on `target` with at most e pieces, the first included, for e = 0..most: the
// players walked forward attempt by attempt by (level, pieces so far) until what is left of them
// is below 1e-22.
std::vector<long double> reachedWithinPieces(const Machine& machine, int32_t start, int32_t target,
                                             int64_t most) {
  const auto width = static_cast<size_t>(most) + 1;
  std::vector<long double> reached(width, 0.0L);
  std::vector<long double> mass(static_cast<size_t>(kMaxMachineLevels) * width, 0.0L);
  mass[static_cast<size_t>(start) * width + 1] = 1;
  for (long double left = 1; left > 1e-22L;) {
    std::vector<long double> next(mass.size(), 0.0L);
    left = 0;
    for (int32_t level = 0; level <= machine.top; ++level)
      for (size_t e = 1; e < width; ++e) {
        const long double m = mass[static_cast<size_t>(level) * width + e];
        if (m == 0) continue;
        const LevelRule& rule = machine.levels[level];
        const long double p = rule.successChance;
        if (level + 1 == target)
          reached[e] += p * m;
        else if (level < machine.top)
          next[static_cast<size_t>(level + 1) * width + e] += p * m;
        const size_t after = e + (rule.failureLosesPiece ? 1 : 0);
        if (after < width)
          next[static_cast<size_t>(rule.levelAfterFailure) * width + after] += (1 - p) * m;
      }
    for (const long double m : next) left += m;
    mass = std::move(next);
  }
  for (size_t e = 1; e < width; ++e) reached[e] += reached[e - 1];
  return reached;
}

SimulationParameters question(int32_t start, int32_t target) {
  return {start, target, 10, 1.0, 0, 0};
}

TEST(Luck, AttemptsSpentAgainstEveryoneWhoKeepsTrying) {
  const struct {
    const char* name;
    const Machine& machine;
    int32_t start, target;
    int64_t spent;
  } cases[] = {
      {"design, +0 to +12, the median", kDesignMachine, 0, 12, 570},
      {"design, +0 to +5, few", kDesignMachine, 0, 5, 6},
      {"design, a sure climb's only length", kDesignMachine, 0, 3, 3},
      {"losses at two levels", kLosingLadder, 0, 3, 9},
      {"twenty levels, every failure", kMixedTwenty, 0, 19, 400},
      {"from above the target's level", kMixedTwenty, 15, 12, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<long double> reached = reachedWithin(c.machine, c.start, c.target, c.spent);
    const ExactReport exact = exactReport(c.machine, question(c.start, c.target), {false, 0},
                                          {false, 0}, noPricesAsked(),
                                          {{false, 0}, {false, 0}, {true, c.spent}});
    ASSERT_TRUE(exact.luckAttempts.given);
    EXPECT_EQ(exact.luckAttempts.spent, c.spent);
    EXPECT_NEAR(exact.luckAttempts.below, static_cast<double>(reached[c.spent - 1]), 1e-12);
    EXPECT_NEAR(exact.luckAttempts.atMost, static_cast<double>(reached[c.spent]), 1e-12);
  }
  // A level of chance 1/2 that stays on a failure: within A attempts with chance 1 - 2^-A.
  const Machine halves = handMachine({{0.5, 0, false, 1}, {0.0, 0, true, 1}});
  const ExactReport exact =
      exactReport(halves, question(0, 1), {false, 0}, {false, 0}, noPricesAsked(),
                  {{false, 0}, {false, 0}, {true, 10}});
  EXPECT_NEAR(exact.luckAttempts.below, 1 - std::ldexp(1.0, -9), 1e-15);
  EXPECT_NEAR(exact.luckAttempts.atMost, 1 - std::ldexp(1.0, -10), 1e-15);
  // Not asked, not answered.
  EXPECT_FALSE(exact.luckCoke.given);
  EXPECT_FALSE(exactReport(halves, question(0, 1), {false, 0}, {false, 0}).luckAttempts.given);
}

TEST(Luck, CokeAndPiecesSpentAgainstEveryoneWhoKeepsTrying) {
  const struct {
    const char* name;
    const Machine& machine;
    int32_t start, target;
    int64_t coke, pieces;
  } cases[] = {
      {"design, +0 to +5: 15 coke at least, never a piece lost", kDesignMachine, 0, 5, 24, 1},
      {"design, +8 to +11: losses from +10", kDesignMachine, 8, 11, 120, 3},
      {"losses at two levels", kLosingLadder, 0, 3, 14, 2},
      {"every failure loses the piece", kAllLosses, 0, 5, 40, 4},
      {"nothing spent", kLosingLadder, 0, 3, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<long double> coke = reachedWithinCoke(c.machine, c.start, c.target, c.coke);
    const std::vector<long double> pieces =
        reachedWithinPieces(c.machine, c.start, c.target, c.pieces);
    const ExactReport exact =
        exactReport(c.machine, question(c.start, c.target), {false, 0}, {false, 0},
                    noPricesAsked(), {{true, c.coke}, {true, c.pieces}, {false, 0}});
    ASSERT_TRUE(exact.luckCoke.given && exact.luckEquipment.given);
    EXPECT_FALSE(exact.luckAttempts.given);
    EXPECT_EQ(exact.luckCoke.spent, c.coke);
    const double cokeBelow = c.coke == 0 ? 0.0 : static_cast<double>(coke[c.coke - 1]);
    EXPECT_NEAR(exact.luckCoke.below, cokeBelow, 1e-12);
    EXPECT_NEAR(exact.luckCoke.atMost, static_cast<double>(coke[c.coke]), 1e-12);
    EXPECT_EQ(exact.luckEquipment.spent, c.pieces);
    EXPECT_NEAR(exact.luckEquipment.below, static_cast<double>(pieces[c.pieces - 1]), 1e-12);
    EXPECT_NEAR(exact.luckEquipment.atMost, static_cast<double>(pieces[c.pieces]), 1e-12);
  }
}

}  // namespace
}  // namespace enhance
