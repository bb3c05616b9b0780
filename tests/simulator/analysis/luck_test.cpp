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
                                          {false, 0}, noPricesAsked(), {true, c.spent});
    ASSERT_TRUE(exact.luckAttempts.given);
    EXPECT_EQ(exact.luckAttempts.spent, c.spent);
    EXPECT_NEAR(exact.luckAttempts.below, static_cast<double>(reached[c.spent - 1]), 1e-12);
    EXPECT_NEAR(exact.luckAttempts.atMost, static_cast<double>(reached[c.spent]), 1e-12);
  }
  // A level of chance 1/2 that stays on a failure: within A attempts with chance 1 - 2^-A.
  const Machine halves = handMachine({{0.5, 0, false, 1}, {0.0, 0, true, 1}});
  const ExactReport exact =
      exactReport(halves, question(0, 1), {false, 0}, {false, 0}, noPricesAsked(), {true, 10});
  EXPECT_NEAR(exact.luckAttempts.below, 1 - std::ldexp(1.0, -9), 1e-15);
  EXPECT_NEAR(exact.luckAttempts.atMost, 1 - std::ldexp(1.0, -10), 1e-15);
  // Not asked, not answered.
  EXPECT_FALSE(exactReport(halves, question(0, 1), {false, 0}, {false, 0}).luckAttempts.given);
}

}  // namespace
}  // namespace enhance
