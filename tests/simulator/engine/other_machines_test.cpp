// The engine on machines other than the design's: the checks each trial loop form makes when its
// tables are built, every form on 1, 2 and 8 threads giving the same pass, and simulated chances
// against exact ones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "random/refill_form.h"
#include "random/sfmt.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/internal/fourfold_rules.h"
#include "simulator/engine/threaded_pass.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/rules/machine.h"
#include "support/engine_machines.h"
#include "support/same_tally.h"

namespace enhance {
namespace {

// A machine made from one of the fixtures by changing one level.
Machine withLevel(Machine machine, int32_t level, LevelRule rule) {
  machine.levels[level] = rule;
  return machine;
}

std::unique_ptr<TrialLoopTables> tablesFor(const Machine& machine,
                                           const SimulationParameters& p = {0, 1, 1, 1.0, 1, 1}) {
  auto loop = std::make_unique<TrialLoopTables>();
  prepareTrialLoopTables(*loop, machine, p, PassPlan{1, 0.0});
  return loop;
}

// The scalar form packs the levels after a failure in one constant where they fit: +7 or lower
// at each level, +3 or lower at +15, a top of +16 or lower sharing +0's field only when +0 never
// fails. Where they fit, the constant gives each level's rule.
TEST(OtherMachines, FailureConstantHoldsTheMachinesThatFitIt) {
  struct Case {
    const char* name;
    Machine machine;
    bool neverRise;
    bool fits;
  };
  const Case cases[] = {
      {"design", kDesignMachine, true, true},
      {"every failure loses", kEveryFailureLoses, true, true},
      {"two levels", kTwoLevelsDropping, true, true},
      {"rising chances", kRisingChances, false, true},
      {"+5 stays at +5", withLevel(kEveryFailureLoses, 5, {0.3, 5, true, 7}), true, true},
      {"twenty levels: above +16", kTwentyLevels, true, false},
      {"a failure to +8", withLevel(kTwentyLevels, 8, {0.7, 8, false, 8}), true, false},
      {"+15 fails to +4", withLevel(kDesignMachine, 15, {0.101, 4, true, 17}), true, false},
      {"+0 can fail to +0, +16 to +2",
       withLevel(withLevel(kDesignMachine, 0, {0.999, 0, false, 1}), 16, {0.0, 2, true, 18}), false,
       false},
  };
  auto rules = std::make_unique<FourfoldRules>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepareFourfoldRules(*rules, c.machine);
    EXPECT_EQ(rules->chancesNeverRise, c.neverRise);
    ASSERT_EQ(rules->failureFieldsFit, c.fits);
    if (!c.fits) continue;
    for (int32_t level = 0; level <= c.machine.top; ++level) {
      // +0 of a machine whose +0 never fails may hold another level's field.
      if (level == 0 && c.machine.levels[0].successChance == 1.0) continue;
      EXPECT_EQ(fourfoldLevelAfterFailure(*rules, 4 * level),
                4 * c.machine.levels[level].levelAfterFailure)
          << "+" << level;
    }
  }
}

// A machine whose 8 attempts' coke passes a byte: the composed maps cannot carry its costs.
const Machine kDearCoke = withLevel(kTwoLevelsDropping, 1, {0.35, 0, true, 32});

// The composed-map forms decline a machine they cannot hold in a pass that counts costs, with the
// reason; the scalar form declines none.
TEST(OtherMachines, FastFormsDeclineTheMachinesTheyCannotHold) {
  struct Case {
    const char* name;
    Machine machine;
    bool fastFormsRun;
  };
  const Case cases[] = {
      {"design", kDesignMachine, true},
      {"twenty levels", kTwentyLevels, true},
      {"rising chances", kRisingChances, true},
      {"repeated chances", kRepeatedChances, true},
      {"edge chances", kEdgeChances, true},
      {"coke 32 an attempt: 8 of them pass 255", kDearCoke, false},
      {"coke 31 an attempt fits", withLevel(kTwoLevelsDropping, 1, {0.35, 0, true, 31}), true},
      // One threshold in the bucket's table, the rest loose.
      {"13 chances in one 1/32: 12 loose", crowdedBelowOneIn32(kDesignMachine, 13), true},
      {"14 chances in one 1/32, the scalar form packs the rules",
       crowdedBelowOneIn32(kDesignMachine, 14), false},
      {"14 chances in one 1/32, 20 levels", crowdedBelowOneIn32(kTwentyLevels, 14), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loop = tablesFor(c.machine);
    EXPECT_EQ(formDeclineReason(TrialLoopForm::kScalar, *loop), nullptr);
    for (TrialLoopForm form : {TrialLoopForm::kAvx2, TrialLoopForm::kAvx512}) {
      EXPECT_EQ(formDeclineReason(form, *loop) == nullptr, c.fastFormsRun) << formName(form);
      EXPECT_EQ(formDeclinesMachine(form, c.machine) == nullptr, c.fastFormsRun) << formName(form);
    }
  }
  EXPECT_STREQ(formDeclineReason(TrialLoopForm::kAvx512, *tablesFor(kDearCoke)),
               "the coke of 8 attempts at the dearest price exceeds 255");
  EXPECT_STREQ(formDeclineReason(TrialLoopForm::kAvx2,
                                 *tablesFor(crowdedBelowOneIn32(kDesignMachine, 14))),
               "more than 12 success chances share a 1/32 with another, and the scalar form "
               "runs this machine faster");
  // A pass without costs never reads a group's coke.
  const auto uncounted = tablesFor(kDearCoke, {0, 1, 1, 1.0, 0, 0});
  EXPECT_EQ(formDeclineReason(TrialLoopForm::kAvx512, *uncounted), nullptr);
  EXPECT_EQ(formDeclineReason(TrialLoopForm::kAvx2, *uncounted), nullptr);
}

// A forced form that declines the machine hands the sets to the fastest slower form that can.
TEST(OtherMachines, ADecliningFormHandsTheSetsOn) {
  for (TrialLoopForm form : kAllTrialLoopForms) {
    if (!forceForm(form)) continue;
    SCOPED_TRACE(formName(form));
    EXPECT_EQ(formRunning(*tablesFor(kDearCoke)), TrialLoopForm::kScalar);
    EXPECT_EQ(formRunning(*tablesFor(kDearCoke, {0, 1, 1, 1.0, 0, 0})), form);
    EXPECT_EQ(formRunning(*tablesFor(kRisingChances)), form);
  }
  forceForm(fastestForm<TrialLoopForm>());
}

struct PassOutcome {
  double successfulSets;
  ConsumptionTally* coke;
  ConsumptionTally* equipment;
};

using testing::expectSameTally;

struct MachineCase {
  const char* name;
  const Machine* machine;
  SimulationParameters p;
};

const MachineCase kMachineCases[] = {
    {"twenty levels, +0 to +12", &kTwentyLevels, {0, 12, 400, 6000, 1, 1}},
    {"twenty levels, +14 to +19", &kTwentyLevels, {14, 19, 2000, 1500, 1, 1}},
    {"every failure loses, +0 to +6", &kEveryFailureLoses, {0, 6, 300, 6000, 1, 1}},
    {"two levels, +0 to +2", &kTwoLevelsDropping, {0, 2, 12, 40000, 1, 1}},
    {"two levels, +2 to +1", &kTwoLevelsDropping, {2, 1, 5, 40000, 1, 1}},
    {"repeated chances, +0 to +15", &kRepeatedChances, {0, 15, 2000, 3000, 1, 1}},
    {"honing, +0 to +9", &kHoning, {0, 9, 300, 6000, 1, 1}},
    {"edge chances, +0 to +8", &kEdgeChances, {0, 8, 300, 6000, 1, 1}},
    {"rising twenty, +8 to +14", &kRisingTwenty, {8, 14, 200, 6000, 1, 1}},
    {"dear coke, no tallies", &kDearCoke, {0, 2, 12, 40000, 0, 0}},
};

// Every form, on 1, 2 and 8 threads, gives the scalar form's one-thread pass: the same successful
// sets and tallies, and the generator left at the same place. Each form runs the pass itself.
TEST(OtherMachines, EveryFormAndThreadCountGivesTheSamePass) {
  auto reference = newPassResults();
  auto results = newPassResults();
  auto scratch = std::make_unique<PassScratch>();
  auto g = std::make_unique<RandomGenerator>();
  for (const MachineCase& c : kMachineCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(forceForm(TrialLoopForm::kScalar));
    resetPassResults(*reference);
    seedWithInteger(*g, 5150);
    runSimulationOnThreads(*g, *c.machine, c.p, PassPlan{1, 0.01}, *reference, *scratch, nullptr);
    const uint32_t nextWord = nextUint32(*g);
    ASSERT_GT(reference->successfulSets, 10.0);
    for (TrialLoopForm form : kAllTrialLoopForms) {
      if (!forceForm(form)) continue;
      EXPECT_EQ(formRunning(*tablesFor(*c.machine, c.p)), form) << formName(form);
      for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(std::string(formName(form)) + " on " + std::to_string(threads));
        resetPassResults(*results);
        seedWithInteger(*g, 5150);
        // Small chunks, so that 8 threads share the pass; a chance below a quarter replays the
        // successful long sets.
        runSimulationOnThreads(*g, *c.machine, c.p, PassPlan{threads, 0.01}, *results, *scratch,
                               nullptr, 1 << 16);
        EXPECT_EQ(nextUint32(*g), nextWord);
        EXPECT_EQ(results->successfulSets, reference->successfulSets);
        expectSameTally(results->coke, reference->coke);
        expectSameTally(results->equipment, reference->equipment);
      }
    }
  }
  forceForm(fastestForm<TrialLoopForm>());
}

// The exact chance that a set reaches the target: the mass at each level carried forward attempt
// by attempt in long double, a success landing on the target taken out.
long double exactSetChance(const Machine& machine, const SimulationParameters& p) {
  long double mass[kMaxMachineLevels] = {};
  mass[p.initialLevel] = 1.0L;
  long double reached = 0.0L;
  for (int32_t attempt = 0; attempt < p.attemptsPerSet; ++attempt) {
    long double next[kMaxMachineLevels] = {};
    for (int32_t level = 0; level <= machine.top; ++level) {
      const long double success = machine.levels[level].successChance;
      if (level < machine.top) {
        if (level + 1 == p.targetLevel)
          reached += mass[level] * success;
        else
          next[level + 1] += mass[level] * success;
      }
      next[machine.levels[level].levelAfterFailure] += mass[level] * (1.0L - success);
    }
    for (int32_t level = 0; level < kMaxMachineLevels; ++level) mass[level] = next[level];
  }
  return reached;
}

// A fixed-seed pass of each machine on the fastest form agrees with the exact chance within four
// standard errors.
TEST(OtherMachines, SimulatedChancesAgreeWithExactOnes) {
  auto results = newPassResults();
  auto scratch = std::make_unique<PassScratch>();
  auto g = std::make_unique<RandomGenerator>();
  for (const MachineCase& c : kMachineCases) {
    SCOPED_TRACE(c.name);
    resetPassResults(*results);
    seedWithInteger(*g, 777);
    runSimulation(*g, *c.machine, c.p, PassPlan{1, 0.01}, *results, *scratch);
    const double chance = static_cast<double>(exactSetChance(*c.machine, c.p));
    const double sets = c.p.repetitions;
    const double standardError = std::sqrt(chance * (1.0 - chance) / sets);
    EXPECT_NEAR(results->successfulSets / sets, chance, 4.0 * standardError) << "exact " << chance;
  }
}

}  // namespace
}  // namespace enhance
