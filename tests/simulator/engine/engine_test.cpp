#include "simulator/engine/engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "random/sfmt.h"
#include "random/testing/scripted_draws.h"
#include "random/testing/scripted_words.h"
#include "simulator/engine/internal/fourfold_rules.h"
#include "simulator/engine/run_set.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/machine_rules.h"
#include "support/fake_pass_environment.h"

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

const FourfoldRules& designRules() {
  static const std::unique_ptr<FourfoldRules> rules = [] {
    auto built = std::make_unique<FourfoldRules>();
    prepareFourfoldRules(*built, kDesignMachine);
    return built;
  }();
  return *rules;
}

std::unique_ptr<RandomGenerator> seeded(uint32_t seed) {
  auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, seed);
  return g;
}

TEST(Engine, AttemptSucceedsExactlyBelowTheTableValue) {
  auto g = seeded(1);
  for (int level = 0; level < kTableLevels; ++level) {
    scriptDraws(*g, {justBelow(SuccessTable[level])});
    EXPECT_EQ(applyAttempt(*g, kDesignMachine, level), level + 1) << "level " << level;
    if (SuccessTable[level] < 1.0) {
      scriptDraws(*g, {firstFailingDraw(SuccessTable[level])});
      EXPECT_LE(applyAttempt(*g, kDesignMachine, level), level) << "level " << level;
    }
  }
}

TEST(Engine, WholeNumberOddsAgreeWithTheTableAtEveryEdge) {
  auto g = seeded(11);
  std::vector<uint64_t> draws = {0, 1, (uint64_t{1} << 53) - 1};
  for (int level = 0; level < kTableLevels; ++level) {
    const uint64_t edge = static_cast<uint64_t>(firstFailingDraw(SuccessTable[level]) * 0x1p53);
    for (uint64_t d : {edge - 2, edge - 1, edge, edge + 1}) draws.push_back(d);
  }
  for (uint64_t range = 0; range < (1u << 12); ++range) {
    draws.push_back(range << kDrawRangeShift);
    draws.push_back((range << kDrawRangeShift) - 1);
  }
  for (int i = 0; i < 100000; ++i) draws.push_back(static_cast<uint64_t>(nextReal53(*g) * 0x1p53));
  for (uint64_t m : draws) {
    if (m >= (uint64_t{1} << 53)) continue;
    const double u = static_cast<double>(m) * 0x1p-53;
    for (int level = 0; level <= kTopLevel; ++level) {
      const bool tableSays = level < kTableLevels && u < SuccessTable[level];
      ASSERT_EQ(4 * level < fourfoldLevelsSucceededBy(designRules(), m), tableSays)
          << "draw " << m << ", level " << level;
    }
  }
}

TEST(Engine, FailureRules) {
  auto g = seeded(1);
  struct Case {
    int32_t level;
    int32_t after;
  };
  const Case cases[] = {{3, 3}, {4, 3},  {5, 4},  {6, 5},  {7, 0}, {8, 0},
                        {9, 0}, {10, 0}, {12, 0}, {15, 0}, {16, 0}};
  for (const Case& c : cases) {
    scriptDraws(*g, {kAlmostOne});
    EXPECT_EQ(applyAttempt(*g, kDesignMachine, c.level), c.after) << "level " << c.level;
    EXPECT_EQ(drawsTaken(*g), 1);
  }
}

TEST(Engine, AttemptAtTopLevelDrawsOnceAndAlwaysFails) {
  auto g = seeded(1);
  scriptDraws(*g, {0.0, 0.5});
  EXPECT_EQ(applyAttempt(*g, kDesignMachine, kTopLevel), 0);
  EXPECT_EQ(drawsTaken(*g), 1);
}

TEST(Engine, CertainLevelsStillTakeOneDrawEach) {
  auto g = seeded(1);
  scriptDraws(*g, {kAlmostOne, kAlmostOne, kAlmostOne, 0.0});
  auto trace = std::make_unique<LevelTrace>();
  const SetOutcome outcome = runSet(*g, designRules(), params(0, 3, 10, 1), *trace);
  EXPECT_TRUE(outcome.reachedTarget);
  EXPECT_EQ(outcome.attempts, 3);
  EXPECT_EQ(drawsTaken(*g), 3);
  EXPECT_EQ(trace->levels[0], 0);
  EXPECT_EQ(trace->levels[3], 3);
}

TEST(Engine, OnlyASuccessLandingOnTheTargetCounts) {
  auto g = seeded(1);
  auto trace = std::make_unique<LevelTrace>();
  // Start at the target 5: success to 6, fail to 5 (a failure onto the target does not count),
  // fail to 4, then succeed onto 5.
  scriptDraws(*g, {0.0, kAlmostOne, kAlmostOne, 0.0});
  SetOutcome outcome = runSet(*g, designRules(), params(5, 5, 10, 1), *trace);
  EXPECT_TRUE(outcome.reachedTarget);
  EXPECT_EQ(outcome.attempts, 4);
  const int32_t expected[] = {5, 6, 5, 4, 5};
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(trace->levels[k], expected[k]) << "entry " << k;

  // Without enough attempts the same stream fails the set.
  scriptDraws(*g, {0.0, kAlmostOne, kAlmostOne, 0.0});
  outcome = runSet(*g, designRules(), params(5, 5, 3, 1), *trace);
  EXPECT_FALSE(outcome.reachedTarget);
  EXPECT_EQ(outcome.attempts, 3);
}

TEST(Engine, StartAboveTargetCanReachTheTopLevelAndLoseThePiece) {
  auto g = seeded(1);
  auto trace = std::make_unique<LevelTrace>();
  // 15 -> 16 -> (certain failure) 0 -> 1
  scriptDraws(*g, {0.0, 0.0, 0.0});
  const SetOutcome outcome = runSet(*g, designRules(), params(15, 1, 3, 1), *trace);
  EXPECT_TRUE(outcome.reachedTarget);
  EXPECT_EQ(trace->levels[1], 16);
  EXPECT_EQ(trace->levels[2], 0);
  EXPECT_EQ(trace->levels[3], 1);
}

// The plan of the short passes here, none of which reads the set's success chance.
constexpr PassPlan kOneThread{1, 1.0};

// A short pass on the design machine from where `g` stands, into fresh results.
std::unique_ptr<PassResults> runShortPass(RandomGenerator& g, const SimulationParameters& p) {
  auto results = std::make_unique<PassResults>();
  const auto scratch = std::make_unique<PassScratch>();
  resetPassResults(*results);
  runSimulation(g, kDesignMachine, p, kOneThread, *results, *scratch);
  return results;
}

TEST(Engine, FractionalRepetitionsRunTheWholeSetsBelow) {
  auto g = seeded(99);
  EXPECT_EQ(runShortPass(*g, params(0, 3, 5, 2.5))->successfulSets, 2.0);
  EXPECT_EQ(testing::wordsLeftInBlock(*g), wordsPerBlock() - 12);  // 2 sets x 3 attempts x 2 words
  EXPECT_EQ(runShortPass(*g, params(0, 3, 5, 1.0))->successfulSets, 1.0);
}

TEST(Engine, TooFewAttemptsNeverSucceed) {
  EXPECT_EQ(runShortPass(*seeded(7), params(0, 12, 11, 2000))->successfulSets, 0.0);
}

TEST(Engine, SameSeedSameResults) {
  std::unique_ptr<RandomGenerator> g;
  auto first = std::make_unique<PassResults>();
  auto second = std::make_unique<PassResults>();
  auto scratch = std::make_unique<PassScratch>();
  SimulationParameters p = params(0, 12, 200, 3000);
  p.countCoke = 1;
  p.countEquipment = 1;
  for (PassResults* r : {first.get(), second.get()}) {
    resetPassResults(*r);
    g = seeded(1700000000u);
    runSimulation(*g, kDesignMachine, p, kOneThread, *r, *scratch);
  }
  EXPECT_GT(first->successfulSets, 0.0);
  EXPECT_EQ(first->successfulSets, second->successfulSets);
  EXPECT_EQ(first->coke.distinctCount, second->coke.distinctCount);
  EXPECT_EQ(expectedValue(first->coke, first->successfulSets),
            expectedValue(second->coke, second->successfulSets));
}

TEST(Engine, EnvironmentHearsOfProgressAndCanStopThePass) {
  using testing::PassCall;
  testing::FakePassEnvironment recorder({.attemptsPerProgressCall = 30, .stopAfterSets = 40});
  auto g = seeded(3);
  auto results = std::make_unique<PassResults>();
  auto scratch = std::make_unique<PassScratch>();
  resetPassResults(*results);
  // 0 -> 3 takes 3 attempts a set: a call every 10 sets, and the pass stops at set 40.
  runSimulation(*g, kDesignMachine, params(0, 3, 10, 1e15 + 0.5), kOneThread, *results, *scratch,
                &recorder);
  EXPECT_EQ(recorder.calls, (std::vector<PassCall>{{PassCall::kStarted, 1e15},
                                                   {PassCall::kProgress, 10},
                                                   {PassCall::kProgress, 20},
                                                   {PassCall::kProgress, 30},
                                                   {PassCall::kProgress, 40},
                                                   {PassCall::kFinished, 0}}));
  EXPECT_EQ(results->successfulSets, 40.0);
}

}  // namespace
}  // namespace enhance
