// Passes of machines with counters (a chance that rises with each failure, pity, chance time),
// which the walk over the machine's states runs: the same pass on any thread count and form, and
// chances within four standard errors of an exact computation written from the rules in words.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "random/sfmt.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/threaded_pass.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/rules/machine_check.h"
#include "support/counter_machines.h"
#include "support/same_tally.h"

namespace enhance {
namespace {

// The chance that a set reaches the target within its attempts: the chance mass on each (level,
// failures in a row at the level, drops in a row) carried forward attempt by attempt, the rules
// taken as the rules file states them. An attempt surely succeeds below the top after pity's
// count of failures at the level, or after chance time's count of drops; otherwise it succeeds
// with the base chance plus a step for each failure in a row at the level, up to the cap, is
// destroyed with the level's destroy chance (the piece replaced at the replacement level), and
// else fails to its level after failure. A failure that stays at the level counts one more
// failure there, one that drops counts one more drop; anything else starts both counts afresh.
long double chanceWithin(const Machine& machine, const SimulationParameters& p) {
  using Key = std::array<int32_t, 3>;  // level, failures here, drops in a row
  std::map<Key, long double> mass{{Key{p.initialLevel, 0, 0}, 1.0L}};
  long double reached = 0.0L;
  for (int32_t attempt = 0; attempt < p.attemptsPerSet; ++attempt) {
    std::map<Key, long double> next;
    for (const auto& [key, w] : mass) {
      const auto [level, here, drops] = key;
      const LevelRule& rule = machine.levels[level];
      const bool sure = level < machine.top &&
                        ((machine.chanceTimeAfter > 0 && drops >= machine.chanceTimeAfter) ||
                         (rule.pity > 0 && here >= rule.pity));
      const long double cap = std::max<long double>(rule.successMax, rule.successChance);
      const long double success =
          sure ? 1.0L
               : std::min<long double>(rule.successChance + here * (long double)rule.successStep,
                                       cap);
      const long double destroy = sure ? 0.0L : rule.destroyChance;
      const long double failure = 1.0L - success - destroy;
      if (level + 1 == p.targetLevel)
        reached += w * success;
      else if (success > 0.0L)
        next[{level + 1, 0, 0}] += w * success;
      if (destroy > 0.0L) next[{machine.replacementLevel, 0, 0}] += w * destroy;
      if (failure <= 0.0L) continue;
      const int32_t to = rule.levelAfterFailure;
      if (rule.failureLosesPiece)
        next[{to, 0, 0}] += w * failure;
      else if (to == level)
        next[{to, here + 1, 0}] += w * failure;
      else
        next[{to, 0, drops + 1}] += w * failure;
    }
    mass.swap(next);
  }
  return reached;
}

struct CounterCase {
  const char* name;
  Machine machine;
  Machine twin;  // the same levels without counters
  SimulationParameters p;
};

const CounterCase kCases[] = {
    {"honing ladder, rising chance and pity, +0 to +19", honingLadder(true), honingLadder(false),
     {0, 19, 70, 40000, 1, 1}},
    {"star-force-like, chance time and destroy chances, +0 to +6", starForceLike(true),
     starForceLike(false), {0, 6, 25, 100000, 1, 1}},
};

// A pass of each machine, then of its twin and the machine again in the same scratch (whose
// tables are kept while the machine stays the same), on one thread, agrees with the exact
// chance; the twin's chance lies far outside, so that a pass blind to the counters fails.
TEST(CounterMachines, SimulatedChancesAgreeWithExactOnes) {
  auto results = newPassResults();
  auto scratch = std::make_unique<PassScratch>();
  auto g = std::make_unique<RandomGenerator>();
  for (const CounterCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(machineIsValid(c.machine));
    const double exact = static_cast<double>(chanceWithin(c.machine, c.p));
    const double twinExact = static_cast<double>(chanceWithin(c.twin, c.p));
    const double sets = c.p.repetitions;
    const double standardError = std::sqrt(exact * (1.0 - exact) / sets);
    ASSERT_GT(std::abs(exact - twinExact), 20.0 * standardError) << exact << " " << twinExact;
    for (const Machine* machine : {&c.machine, &c.twin, &c.machine}) {
      resetPassResults(*results);
      seedWithInteger(*g, 4711);
      runSimulation(*g, *machine, c.p, PassPlan{1, 0.5}, *results, *scratch);
      const double expected = machine == &c.twin ? twinExact : exact;
      EXPECT_NEAR(results->successfulSets / sets, expected, 4.0 * standardError)
          << (machine == &c.twin ? "twin" : "with counters");
    }
  }
}

// Every form (the composed-map ones decline the machine and hand it on) on 1 and 2 threads gives
// the one-thread pass: the same sets, tallies and generator position.
TEST(CounterMachines, EveryFormAndThreadCountGivesTheSamePass) {
  auto reference = newPassResults();
  auto results = newPassResults();
  auto scratch = std::make_unique<PassScratch>();
  auto g = std::make_unique<RandomGenerator>();
  for (const CounterCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(forceForm(TrialLoopForm::kScalar));
    resetPassResults(*reference);
    seedWithInteger(*g, 90210);
    runSimulationOnThreads(*g, c.machine, c.p, PassPlan{1, 0.5}, *reference, *scratch, nullptr);
    const uint32_t nextWord = nextUint32(*g);
    for (TrialLoopForm form : kAllTrialLoopForms) {
      if (!forceForm(form)) continue;
      for (int threads : {1, 2}) {
        SCOPED_TRACE(std::string(formName(form)) + " on " + std::to_string(threads));
        resetPassResults(*results);
        seedWithInteger(*g, 90210);
        // Small chunks, so that both threads share the pass.
        runSimulationOnThreads(*g, c.machine, c.p, PassPlan{threads, 0.5}, *results, *scratch,
                               nullptr, 1 << 16);
        EXPECT_EQ(nextUint32(*g), nextWord);
        EXPECT_EQ(results->successfulSets, reference->successfulSets);
        testing::expectSameTally(results->coke, reference->coke);
        testing::expectSameTally(results->equipment, reference->equipment);
      }
    }
  }
  forceForm(fastestForm<TrialLoopForm>());
}

}  // namespace
}  // namespace enhance
