#include "simulator/engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "random/sfmt.h"
#include "simulator/attempt_odds.h"
#include "simulator/success_table.h"
#include "support/scripted_draws.h"

namespace enhance {
namespace {

using testing::drawsTaken;
using testing::firstFailingDraw;
using testing::justBelow;
using testing::scriptDraws;

constexpr double kAlmostOne = 1.0 - 0x1p-53;

SimulationParameters params(int32_t initial, int32_t target, int32_t attempts, double sets) {
  return {initial, target, attempts, sets, 0, 0};
}

TEST(Engine, AttemptSucceedsExactlyBelowTheTableValue) {
  for (int level = 0; level < kTableLevels; ++level) {
    scriptDraws(theGenerator, {justBelow(SuccessTable[level])});
    EXPECT_EQ(applyAttempt(level), level + 1) << "level " << level;
    if (SuccessTable[level] < 1.0) {
      scriptDraws(theGenerator, {firstFailingDraw(SuccessTable[level])});
      EXPECT_LE(applyAttempt(level), level) << "level " << level;
    }
  }
}

TEST(Engine, WholeNumberOddsAgreeWithTheTableAtEveryEdge) {
  std::vector<uint64_t> draws = {0, 1, (uint64_t{1} << 53) - 1};
  for (int level = 0; level < kTableLevels; ++level) {
    const uint64_t edge = static_cast<uint64_t>(firstFailingDraw(SuccessTable[level]) * 0x1p53);
    for (uint64_t d : {edge - 2, edge - 1, edge, edge + 1}) draws.push_back(d);
  }
  for (uint64_t range = 0; range < (1u << 12); ++range) {
    draws.push_back(range << kDrawRangeShift);
    draws.push_back((range << kDrawRangeShift) - 1);
  }
  seedWithInteger(theGenerator, 11);
  for (int i = 0; i < 100000; ++i)
    draws.push_back(static_cast<uint64_t>(nextReal53(theGenerator) * 0x1p53));
  for (uint64_t m : draws) {
    if (m >= (uint64_t{1} << 53)) continue;
    const double u = static_cast<double>(m) * 0x1p-53;
    for (int level = 0; level <= kTopLevel; ++level) {
      const bool tableSays = level < kTableLevels && u < SuccessTable[level];
      ASSERT_EQ(4 * level < quadsSucceededBy(m), tableSays) << "draw " << m << ", level " << level;
    }
  }
}

TEST(Engine, FailureRules) {
  struct Case {
    int32_t level;
    int32_t after;
  };
  const Case cases[] = {{3, 3}, {4, 3},  {5, 4},  {6, 5},  {7, 0}, {8, 0},
                        {9, 0}, {10, 0}, {12, 0}, {15, 0}, {16, 0}};
  for (const Case& c : cases) {
    scriptDraws(theGenerator, {kAlmostOne});
    EXPECT_EQ(applyAttempt(c.level), c.after) << "level " << c.level;
    EXPECT_EQ(drawsTaken(theGenerator), 1);
  }
}

TEST(Engine, AttemptAtTopLevelDrawsOnceAndAlwaysFails) {
  scriptDraws(theGenerator, {0.0, 0.5});
  EXPECT_EQ(applyAttempt(kTopLevel), 0);
  EXPECT_EQ(drawsTaken(theGenerator), 1);
}

TEST(Engine, CertainLevelsStillTakeOneDrawEach) {
  scriptDraws(theGenerator, {kAlmostOne, kAlmostOne, kAlmostOne, 0.0});
  auto trace = std::make_unique<LevelTrace>();
  const SetOutcome outcome = runSet(params(0, 3, 10, 1), *trace);
  EXPECT_TRUE(outcome.reachedTarget);
  EXPECT_EQ(outcome.attempts, 3);
  EXPECT_EQ(drawsTaken(theGenerator), 3);
  EXPECT_EQ(trace->levels[0], 0);
  EXPECT_EQ(trace->levels[3], 3);
}

TEST(Engine, OnlyASuccessLandingOnTheTargetCounts) {
  auto trace = std::make_unique<LevelTrace>();
  // Start at the target 5: success to 6, fail to 5 (a failure onto the target does not count),
  // fail to 4, then succeed onto 5.
  scriptDraws(theGenerator, {0.0, kAlmostOne, kAlmostOne, 0.0});
  SetOutcome outcome = runSet(params(5, 5, 10, 1), *trace);
  EXPECT_TRUE(outcome.reachedTarget);
  EXPECT_EQ(outcome.attempts, 4);
  const int32_t expected[] = {5, 6, 5, 4, 5};
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(trace->levels[k], expected[k]) << "entry " << k;

  // Without enough attempts the same stream fails the set.
  scriptDraws(theGenerator, {0.0, kAlmostOne, kAlmostOne, 0.0});
  outcome = runSet(params(5, 5, 3, 1), *trace);
  EXPECT_FALSE(outcome.reachedTarget);
  EXPECT_EQ(outcome.attempts, 3);
}

TEST(Engine, StartAboveTargetCanReachTheTopLevelAndLoseThePiece) {
  auto trace = std::make_unique<LevelTrace>();
  // 15 -> 16 -> (certain failure) 0 -> 1
  scriptDraws(theGenerator, {0.0, 0.0, 0.0});
  const SetOutcome outcome = runSet(params(15, 1, 3, 1), *trace);
  EXPECT_TRUE(outcome.reachedTarget);
  EXPECT_EQ(trace->levels[1], 16);
  EXPECT_EQ(trace->levels[2], 0);
  EXPECT_EQ(trace->levels[3], 1);
}

TEST(Engine, FractionalRepetitionsRunTheWholeSetsBelow) {
  auto results = std::make_unique<PassResults>();
  resetPassResults(*results);
  seedWithInteger(theGenerator, 99);
  runSimulation(params(0, 3, 5, 2.5), *results);
  EXPECT_EQ(results->successfulSets, 2.0);
  EXPECT_EQ(theGenerator.index, 12);  // 2 sets x 3 attempts x 2 words

  resetPassResults(*results);
  runSimulation(params(0, 3, 5, 1.0), *results);
  EXPECT_EQ(results->successfulSets, 1.0);
}

TEST(Engine, TooFewAttemptsNeverSucceed) {
  auto results = std::make_unique<PassResults>();
  resetPassResults(*results);
  seedWithInteger(theGenerator, 7);
  runSimulation(params(0, 12, 11, 2000), *results);
  EXPECT_EQ(results->successfulSets, 0.0);
}

TEST(Engine, SameSeedSameResults) {
  auto first = std::make_unique<PassResults>();
  auto second = std::make_unique<PassResults>();
  SimulationParameters p = params(0, 12, 200, 3000);
  p.countCoke = 1;
  p.countEquipment = 1;
  for (PassResults* r : {first.get(), second.get()}) {
    resetPassResults(*r);
    seedWithInteger(theGenerator, 1700000000u);
    runSimulation(p, *r);
  }
  EXPECT_GT(first->successfulSets, 0.0);
  EXPECT_EQ(first->successfulSets, second->successfulSets);
  EXPECT_EQ(first->coke.distinctCount, second->coke.distinctCount);
  EXPECT_EQ(expectedValue(first->coke, first->successfulSets),
            expectedValue(second->coke, second->successfulSets));
}

TEST(Engine, ObserverSeesProgressAndCanStopThePass) {
  struct Log {
    std::vector<double> ticks;
  } log;
  const PassObserver observer{[](void* context, double setsDone) {
                                auto* l = static_cast<Log*>(context);
                                l->ticks.push_back(setsDone);
                                return setsDone < 40.0;
                              },
                              &log, 30};
  auto results = std::make_unique<PassResults>();
  resetPassResults(*results);
  seedWithInteger(theGenerator, 3);
  // 0 -> 3 takes 3 attempts a set: a tick every 10 sets, and the pass stops at set 40.
  runSimulation(params(0, 3, 10, 1e15), *results, &observer);
  EXPECT_EQ(log.ticks, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(results->successfulSets, 40.0);
}

}  // namespace
}  // namespace enhance
