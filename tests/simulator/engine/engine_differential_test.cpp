// The trial loop against a plain per-attempt loop written straight from the machine's rules: for
// the design's machine and a few others, over thousands of random parameter sets, every set must
// end alike (reached or not, attempts, coke, pieces) and leave both generators at the same place in
// the stream. Every form of the trial loop runs, on every refill form, as far as this build and CPU
// have them; the output names those it lacks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "random/cpu_features.h"
#include "random/cpu_target.h"
#include "random/internal/refill.h"
#include "random/refill_form.h"
#include "random/sfmt.h"
#include "random/testing/scripted_words.h"
#include "simulator/engine/consumption_tally.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/internal/fourfold_rules.h"
#include "simulator/engine/internal/trial_loop_forms.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/pass/pass_planning.h"
#include "simulator/rules/machine.h"
#include "support/engine_machines.h"

namespace enhance {
namespace {

struct SetResult {
  bool reachedTarget;
  int32_t attempts;
  int32_t coke;
  int32_t pieces;
  bool operator==(const SetResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SetResult& r) {
  return out << "{reached " << r.reachedTarget << ", attempts " << r.attempts << ", coke " << r.coke
             << ", pieces " << r.pieces << "}";
}

SetResult plainSet(RandomGenerator& g, const SimulationParameters& p,
                   const Machine& machine = kDesignMachine) {
  SetResult result{false, 0, 0, 1};
  int32_t level = p.initialLevel;
  while (result.attempts < p.attemptsPerSet) {
    const LevelRule& rule = machine.levels[level];
    ++result.attempts;
    result.coke += rule.cokePerAttempt;
    if (nextReal53(g) < rule.successChance) {
      if (++level == p.targetLevel) {
        result.reachedTarget = true;
        break;
      }
    } else {
      result.pieces += rule.failureLosesPiece;
      level = rule.levelAfterFailure;
    }
  }
  return result;
}

// The set as runSimulation runs it, on the active paths, with both tallies asked for.
SetResult engineSet(RandomGenerator& g, const SimulationParameters& p, TrialLoopTables& loop,
                    LevelTrace& trace, const Machine& machine = kDesignMachine) {
  SimulationParameters tallied = p;
  tallied.countCoke = 1;
  tallied.countEquipment = 1;
  prepareTrialLoopTables(loop, machine, tallied, planPass(machine, tallied, 1));
  const TalliedSet set = runTalliedSet(g, loop, trace);
  // The costs of a set that missed the target are tallied nowhere.
  if (!set.reachedTarget) return {false, set.attempts, 0, 1};
  return {true, set.attempts, set.coke, set.pieces};
}

SetResult plainTalliedSet(RandomGenerator& g, const SimulationParameters& p,
                          const Machine& machine = kDesignMachine) {
  const SetResult result = plainSet(g, p, machine);
  if (!result.reachedTarget) return {false, result.attempts, 0, 1};
  return result;
}

// Runs `check` on every pair of trial loop path and refill path this build and CPU have, and
// prints a note for each path they lack. Goes back to the fastest paths afterwards.
void onEveryPath(const std::function<void(const char* paths)>& check) {
  for (RefillForm refill : kAllRefillForms)
    if (!formAvailable(refill))
      std::printf("[   NOTE   ] refill path %s: not run, this build or CPU lacks it\n",
                  formName(refill));
  for (TrialLoopForm loop : kAllTrialLoopForms) {
    if (!forceForm(loop)) {
      std::printf("[   NOTE   ] trial loop path %s: not run, this build or CPU lacks it\n",
                  formName(loop));
      continue;
    }
    for (RefillForm refill : kAllRefillForms) {
      if (!forceForm(refill)) continue;
      const std::string paths =
          std::string("trial loop ") + formName(loop) + ", refill " + formName(refill);
      SCOPED_TRACE(paths);
      check(paths.c_str());
      if (::testing::Test::HasFatalFailure()) break;
    }
  }
  forceForm(fastestForm<TrialLoopForm>());
  forceForm(fastestForm<RefillForm>());
}

// Moves both generators by the same number of words, so that sets start at every position in
// a block: odd ones make the first draw straddle two blocks, and "all attempts left" makes a set
// that uses them all end exactly at the block's end.
void burnWords(RandomGenerator& a, RandomGenerator& b, int32_t words) {
  for (int32_t i = 0; i < words; ++i) {
    nextUint32(a);
    nextUint32(b);
  }
}

void randomSetsMatch(const Machine& machine, int rounds) {
  std::mt19937 choose(20261213);
  auto fast = std::make_unique<RandomGenerator>();
  auto plain = std::make_unique<RandomGenerator>();
  auto trace = std::make_unique<LevelTrace>();
  auto loop = std::make_unique<TrialLoopTables>();
  const auto uniformInt = [&](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(choose);
  };
  int64_t sets = 0;
  int64_t reached = 0;
  int64_t atBlockEnd = 0;
  const int32_t top = machine.top;
  for (int round = 0; round < rounds; ++round) {
    SimulationParameters p{};
    p.initialLevel = uniformInt(0, top - 1);
    // Targets at, below and above the start; the top from the level under it.
    p.targetLevel = round % 4 == 0 ? uniformInt(1, p.initialLevel + 1) : uniformInt(1, top);
    // Mostly short sets (one attempt, a few, around one block), some up to the limit.
    const int32_t attemptChoices[] = {1,
                                      2,
                                      3,
                                      uniformInt(1, 20),
                                      uniformInt(1, 400),
                                      uniformInt(300, 330),
                                      uniformInt(1, kMaxAttemptsPerSet)};
    p.attemptsPerSet = attemptChoices[uniformInt(0, 6)];
    const uint32_t seed = static_cast<uint32_t>(choose());
    seedWithInteger(*fast, seed);
    seedWithInteger(*plain, seed);
    for (int set = 0; set < 8; ++set) {
      const int32_t wordsLeft = 2 * blockDraws(*fast).count + (blockDraws(*fast).count == 0);
      switch (uniformInt(0, 3)) {
        case 0:
          break;
        case 1:
          burnWords(*fast, *plain, uniformInt(0, 3));
          break;
        case 2:
          // Exactly the set's attempts left in the block.
          if (2 * p.attemptsPerSet <= wordsLeft) {
            burnWords(*fast, *plain, wordsLeft - 2 * p.attemptsPerSet);
            ++atBlockEnd;
          }
          break;
        case 3:
          burnWords(*fast, *plain, uniformInt(0, 623));
          break;
      }
      const SetResult expected = plainTalliedSet(*plain, p, machine);
      const SetResult actual = engineSet(*fast, p, *loop, *trace, machine);
      ASSERT_EQ(actual, expected) << "+" << p.initialLevel << " to +" << p.targetLevel << " in "
                                  << p.attemptsPerSet << ", seed " << seed << ", set " << set;
      ASSERT_EQ(nextUint32(*fast), nextUint32(*plain)) << "the streams parted";
      ++sets;
      reached += expected.reachedTarget;
    }
  }
  // The random choices above must have covered both outcomes and the block's end.
  EXPECT_GT(reached, sets / 10);
  EXPECT_LT(reached, sets * 9 / 10);
  EXPECT_GT(atBlockEnd, rounds / 3);
}

TEST(EngineDifferential, TrialLoopMatchesThePlainLoopSetForSet) {
  onEveryPath([](const char*) { randomSetsMatch(kDesignMachine, 3000); });
}

// Other machines, each of which every fast form accepts (so that it, not the scalar form, runs
// their sets): distinct chances, repeated and crowded ones, chances that rise with the level.
TEST(EngineDifferential, OtherMachinesMatchThePlainLoopSetForSet) {
  struct Case {
    const char* name;
    const Machine* machine;
  };
  const Case cases[] = {{"twenty levels", &kTwentyLevels},
                        {"every failure loses", &kEveryFailureLoses},
                        {"two levels", &kTwoLevelsDropping},
                        {"repeated chances", &kRepeatedChances},
                        {"honing", &kHoning},
                        {"edge chances", &kEdgeChances},
                        {"rising twenty", &kRisingTwenty},
                        {"rising chances", &kRisingChances}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loop = std::make_unique<TrialLoopTables>();
    prepareTrialLoopTables(*loop, *c.machine, {0, 1, 1, 1.0, 0, 0}, PassPlan{1, 0.0});
    for (TrialLoopForm form : {TrialLoopForm::kAvx2, TrialLoopForm::kAvx512})
      EXPECT_EQ(formDeclineReason(form, *loop), nullptr) << formName(form);
    onEveryPath([&](const char*) { randomSetsMatch(*c.machine, 1000); });
  }
}

// A script of one block's 311 draws: each fails at every level that can fail, except those at
// the given positions, which succeed everywhere.
void scriptBlock(RandomGenerator& g, std::initializer_list<int> successes) {
  std::vector<uint32_t> words(wordsPerBlock() - 2, 0xFFFFFFFFu);
  for (int draw : successes) words[2 * draw] = words[2 * draw + 1] = 0;
  testing::scriptWords(g, {});
  for (size_t i = 0; i < words.size(); ++i) testing::scriptWordAt(g, static_cast<int>(i), words[i]);
}

// The composed-map loop decides a group of draws at once and walks only the group that ends the
// set: the target reached at every position in a block (first and last draw of a group, of a
// chunk, of the block), with the attempts running out just there, one draw earlier or never,
// and the set after it starting where it ended.
TEST(EngineDifferential, SetsEndingAtEveryPositionInABlockMatch) {
  struct Case {
    int32_t initialLevel;
    int32_t targetLevel;
    int successesNeeded;  // in a row, from where the failures leave the level
  };
  // +3 keeps its level on a failure; +15 goes through +16 (which always fails) to +0.
  const Case cases[] = {{3, 4, 1}, {3, 5, 2}, {4, 4, 2}, {15, 16, 1}, {15, 2, 2}};
  onEveryPath([&](const char*) {
    auto fast = std::make_unique<RandomGenerator>();
    auto plain = std::make_unique<RandomGenerator>();
    auto trace = std::make_unique<LevelTrace>();
    auto loop = std::make_unique<TrialLoopTables>();
    for (const Case& c : cases) {
      for (int first = 0; first + c.successesNeeded <= drawsPerBlock() - 1; ++first) {
        const int32_t lastAttempt = first + c.successesNeeded;
        for (int32_t limit : {lastAttempt, lastAttempt - 1, 1, kMaxAttemptsPerSet}) {
          if (limit < 1) continue;
          const SimulationParameters p{c.initialLevel, c.targetLevel, limit, 1.0, 1, 1};
          seedWithInteger(*fast, 7);
          nextUint32(*fast);
          if (c.successesNeeded == 1)
            scriptBlock(*fast, {first});
          else
            scriptBlock(*fast, {first, first + 1});
          *plain = *fast;
          for (int set = 0; set < 3; ++set) {
            ASSERT_EQ(engineSet(*fast, p, *loop, *trace), plainTalliedSet(*plain, p))
                << "+" << c.initialLevel << " to +" << c.targetLevel << " in " << limit
                << ", success at draw " << first << ", set " << set;
            ASSERT_EQ(nextUint32(*fast), nextUint32(*plain)) << "the streams parted";
          }
        }
      }
    }
  });
}

// Fast forms may classify a draw by its upper word, which leaves it undecided only when that word
// is a threshold's: draws just at and just below every level's threshold, in a random order
// among ordinary draws, on machines whose buckets hold one threshold, several, equal ones, or
// thresholds on a bucket's edge.
TEST(EngineDifferential, DrawsOnTheThresholdsMatch) {
  struct Case {
    const char* name;
    const Machine* machine;
  };
  const Case cases[] = {{"design", &kDesignMachine},
                        {"repeated chances", &kRepeatedChances},
                        {"honing", &kHoning},
                        {"edge chances", &kEdgeChances},
                        {"rising twenty", &kRisingTwenty}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint64_t> edges;
    for (const LevelRule& rule : c.machine->levels) {
      const uint64_t t = drawThreshold(rule.successChance);
      if (t == 0 || t >= (uint64_t{1} << 53)) continue;
      edges.push_back(t);
      edges.push_back(t - 1);
    }
    std::mt19937 choose(4242);
    const int32_t top = c.machine->top;
    onEveryPath([&](const char*) {
      auto fast = std::make_unique<RandomGenerator>();
      auto plain = std::make_unique<RandomGenerator>();
      auto trace = std::make_unique<LevelTrace>();
      auto loop = std::make_unique<TrialLoopTables>();
      for (int round = 0; round < 40; ++round) {
        seedWithInteger(*fast, round);
        nextUint32(*fast);
        testing::scriptWords(*fast, {});
        for (int draw = 0; draw < drawsPerBlock() - 1; ++draw) {
          if (choose() % 4 != 0) continue;
          const uint64_t m = edges[choose() % edges.size()] << 11;
          testing::scriptWordAt(*fast, 2 * draw, static_cast<uint32_t>(m));
          testing::scriptWordAt(*fast, 2 * draw + 1, static_cast<uint32_t>(m >> 32));
        }
        *plain = *fast;
        const SimulationParameters p{round % top, round % 2 == 0 ? top : top - 2, 300, 1.0, 1, 1};
        for (int set = 0; set < 4; ++set) {
          ASSERT_EQ(engineSet(*fast, p, *loop, *trace, *c.machine),
                    plainTalliedSet(*plain, p, *c.machine))
              << "round " << round << ", set " << set;
        }
        ASSERT_EQ(nextUint32(*fast), nextUint32(*plain)) << "the streams parted";
      }
    });
  }
}

// The same for draws the fast forms classify as the refill makes them: seeds whose first block
// holds a draw with a threshold's upper word (found by a search over seeds), sets of one attempt
// from every level, so that each draw decides a set, all in one batch.
TEST(EngineDifferential, ThresholdDrawsMadeByARefillMatch) {
  struct Seed {
    uint32_t seed;
    int draw;  // the draw with a threshold's upper word
  };
  const Seed seeds[] = {{1977911, 258}, {2354210, 19}, {2677823, 43}, {7065893, 296}};
  onEveryPath([&](const char*) {
    auto fast = std::make_unique<RandomGenerator>();
    auto plain = std::make_unique<RandomGenerator>();
    auto trace = std::make_unique<LevelTrace>();
    auto loop = std::make_unique<TrialLoopTables>();
    std::vector<TalliedSet> sets(drawsPerBlock());
    for (const Seed& s : seeds) {
      for (int32_t level = 0; level < kDesignMachine.top; ++level) {
        seedWithInteger(*fast, s.seed);
        seedWithInteger(*plain, s.seed);
        const SimulationParameters p{level, level + 1, 1, 1.0, 1, 1};
        prepareTrialLoopTables(*loop, kDesignMachine, p, planPass(kDesignMachine, p, 1));
        const int32_t ran = runTalliedSets(*fast, *loop, *trace, sets.data(),
                                           static_cast<int32_t>(sets.size()), INT64_MAX);
        ASSERT_EQ(ran, static_cast<int32_t>(sets.size()));
        for (int set = 0; set < ran; ++set) {
          const TalliedSet& actual = sets[set];
          ASSERT_EQ((SetResult{actual.reachedTarget, actual.attempts, actual.coke, actual.pieces}),
                    plainTalliedSet(*plain, p))
              << "seed " << s.seed << ", +" << level << ", draw " << set << " (the threshold's at "
              << s.draw << ")";
        }
      }
    }
  });
}

// Without tallies the loop counts no costs, and the sets are the same.
TEST(EngineDifferential, SetsWithoutTalliesMatch) {
  onEveryPath([](const char*) {
    auto fast = std::make_unique<RandomGenerator>();
    auto plain = std::make_unique<RandomGenerator>();
    auto trace = std::make_unique<LevelTrace>();
    auto loop = std::make_unique<TrialLoopTables>();
    seedWithInteger(*fast, 99);
    seedWithInteger(*plain, 99);
    for (const SimulationParameters& p : {SimulationParameters{0, 12, 1000, 1.0, 0, 0},
                                          SimulationParameters{0, 16, 10000, 1.0, 0, 0},
                                          SimulationParameters{9, 10, 7, 1.0, 0, 0}}) {
      prepareTrialLoopTables(*loop, kDesignMachine, p, planPass(kDesignMachine, p, 1));
      for (int set = 0; set < 200; ++set) {
        const TalliedSet actual = runTalliedSet(*fast, *loop, *trace);
        const SetResult expected = plainSet(*plain, p);
        ASSERT_EQ(actual.reachedTarget, expected.reachedTarget) << "set " << set;
        ASSERT_EQ(actual.attempts, expected.attempts) << "set " << set;
      }
      ASSERT_EQ(nextUint32(*fast), nextUint32(*plain)) << "the streams parted";
    }
  });
}

// Batches of sets run the sets single calls would, from anywhere in a block, with or without
// costs, and stop right after the set whose attempts reach the budget.
TEST(EngineDifferential, BatchesOfSetsMatchThePlainLoop) {
  onEveryPath([](const char*) {
    std::mt19937 choose(777);
    const auto uniformInt = [&](int32_t low, int32_t high) {
      return std::uniform_int_distribution<int32_t>(low, high)(choose);
    };
    auto fast = std::make_unique<RandomGenerator>();
    auto plain = std::make_unique<RandomGenerator>();
    auto trace = std::make_unique<LevelTrace>();
    auto loop = std::make_unique<TrialLoopTables>();
    std::vector<TalliedSet> sets(300);
    int64_t budgetStops = 0;
    for (int round = 0; round < 400; ++round) {
      SimulationParameters p{};
      p.initialLevel = uniformInt(0, 12);
      p.targetLevel = uniformInt(1, 16);
      const int32_t attemptChoices[] = {1, uniformInt(1, 20), uniformInt(1, 400),
                                        uniformInt(1000, 3000)};
      p.attemptsPerSet = attemptChoices[uniformInt(0, 3)];
      p.countCoke = p.countEquipment = uniformInt(0, 1);
      prepareTrialLoopTables(*loop, kDesignMachine, p, planPass(kDesignMachine, p, 1));
      const uint32_t seed = static_cast<uint32_t>(choose());
      seedWithInteger(*fast, seed);
      seedWithInteger(*plain, seed);
      burnWords(*fast, *plain, uniformInt(0, 623));
      const int32_t maxSets = uniformInt(1, static_cast<int32_t>(sets.size()));
      const int64_t budget = round % 2 == 0 ? INT64_MAX : uniformInt(1, 3000);
      const int32_t ran = runTalliedSets(*fast, *loop, *trace, sets.data(), maxSets, budget);
      int64_t attempts = 0;
      int32_t expectedSets = 0;
      while (expectedSets < maxSets && attempts < budget) {
        SetResult expected = plainTalliedSet(*plain, p);
        attempts += expected.attempts;
        if (p.countCoke == 0) expected.coke = 0, expected.pieces = 1;
        ASSERT_LT(expectedSets, ran) << "the batch stopped early, round " << round;
        const TalliedSet& set = sets[expectedSets];
        ASSERT_EQ((SetResult{set.reachedTarget, set.attempts, set.coke, set.pieces}), expected)
            << "round " << round << ", set " << expectedSets;
        ++expectedSets;
      }
      ASSERT_EQ(ran, expectedSets) << "round " << round;
      ASSERT_EQ(nextUint32(*fast), nextUint32(*plain)) << "the streams parted, round " << round;
      budgetStops += attempts >= budget && ran < maxSets;
    }
    EXPECT_GT(budgetStops, 50);
  });
}

}  // namespace
}  // namespace enhance

namespace enhance {
namespace {

// One entry per fast form, so that the suite's summary names every form this build or CPU cannot
// run as skipped ("not run"); the tests above run each form that is there, and this one checks
// that the table offers exactly those, each giving the sets of the plainest forms.
struct FastForm {
  const char* kind;
  const char* name;
  bool available;
  bool buildAndCpuHaveIt;  // worked out here from the build and the CPU, not from the tables
  bool (*force)(int32_t form);
  int32_t form;
  const char* (*activeName)();
};

void PrintTo(const FastForm& form, std::ostream* out) {
  *out << form.kind << " " << form.name;
}

bool forceLoop(int32_t form) {
  return forceForm(static_cast<TrialLoopForm>(form));
}

bool forceRefill(int32_t form) {
  return forceForm(static_cast<RefillForm>(form));
}

bool buildHasLoop(TrialLoopForm path) {
  switch (path) {
    case TrialLoopForm::kScalar:
      return true;
    case TrialLoopForm::kAvx2:
#if defined(ENHANCE_X86_64_FORMS)
      return cpuHasAvx2();
#else
      return false;
#endif
    case TrialLoopForm::kAvx512:
#if defined(ENHANCE_X86_64_FORMS)
      return cpuHasAvx512Vbmi();
#else
      return false;
#endif
    case TrialLoopForm::kWasmSimd:  // the web page's (web/tests hold it)
      return false;
  }
  return false;
}

bool buildHasRefill(RefillForm path) {
  switch (path) {
    case RefillForm::kPlain:
      return true;
    case RefillForm::kSse2:
    case RefillForm::kSse2XorLast:
#if defined(ENHANCE_HAVE_SSE2_REFILL)
      return true;
#else
      return false;
#endif
    case RefillForm::kAvx512:
#if defined(ENHANCE_X86_64_FORMS)
      return cpuHasAvx512Bw();
#else
      return false;
#endif
  }
  return false;
}

std::vector<FastForm> allFastForms() {
  std::vector<FastForm> forms;
  for (TrialLoopForm path : kAllTrialLoopForms)
    forms.push_back({"loop", formName(path), formAvailable(path), buildHasLoop(path), forceLoop,
                     static_cast<int32_t>(path),
                     [] { return formName(activeForm<TrialLoopForm>()); }});
  for (RefillForm path : kAllRefillForms)
    forms.push_back({"refill", formName(path), formAvailable(path), buildHasRefill(path),
                     forceRefill, static_cast<int32_t>(path),
                     [] { return formName(activeForm<RefillForm>()); }});
  return forms;
}

// Batches of sets of a few kinds over many blocks, their results in a row, with the word the
// generator hands out after them: equal rows mean the same sets from the same draws.
std::vector<int64_t> setsOnTheActiveForms() {
  auto g = std::make_unique<RandomGenerator>();
  auto trace = std::make_unique<LevelTrace>();
  auto loop = std::make_unique<TrialLoopTables>();
  std::vector<TalliedSet> sets(400);
  std::vector<int64_t> row;
  seedWithInteger(*g, 2024);
  for (const SimulationParameters& p :
       {SimulationParameters{0, 12, 1000, 1.0, 1, 1}, SimulationParameters{9, 10, 7, 1.0, 1, 1},
        SimulationParameters{3, 16, 5000, 1.0, 0, 0}, SimulationParameters{15, 16, 1, 1.0, 1, 1}}) {
    prepareTrialLoopTables(*loop, kDesignMachine, p, planPass(kDesignMachine, p, 1));
    const int32_t ran = runTalliedSets(*g, *loop, *trace, sets.data(),
                                       static_cast<int32_t>(sets.size()), INT64_MAX);
    for (int32_t i = 0; i < ran; ++i)
      row.insert(row.end(),
                 {sets[i].reachedTarget, sets[i].attempts, sets[i].coke, sets[i].pieces});
  }
  row.push_back(nextUint32(*g));
  return row;
}

class FastFormAvailability : public ::testing::TestWithParam<FastForm> {};

// A form is available exactly when the build and the CPU have it. Forced (with the fastest
// form of the other kind), it runs the sets of the scalar loop on the plain refill; one that is
// not there cannot be forced, and the forms in use stay.
TEST_P(FastFormAvailability, RunsTheSameSetsOrIsReportedAsNotRun) {
  const FastForm& form = GetParam();
  EXPECT_EQ(form.available, form.buildAndCpuHaveIt);
  ASSERT_TRUE(forceForm(TrialLoopForm::kScalar));
  ASSERT_TRUE(forceForm(RefillForm::kPlain));
  const std::vector<int64_t> expected = setsOnTheActiveForms();
  forceForm(fastestForm<TrialLoopForm>());
  forceForm(fastestForm<RefillForm>());
  const TrialLoopForm fastestLoop = activeForm<TrialLoopForm>();
  const RefillForm fastestRefill = activeForm<RefillForm>();
  const bool forced = form.force(form.form);
  if (!form.available) {
    EXPECT_FALSE(forced);
    EXPECT_EQ(activeForm<TrialLoopForm>(), fastestLoop);
    EXPECT_EQ(activeForm<RefillForm>(), fastestRefill);
    GTEST_SKIP() << form.kind << " " << form.name << ": not run, this build or CPU lacks it";
  }
  ASSERT_TRUE(forced);
  EXPECT_STREQ(form.activeName(), form.name);
  EXPECT_EQ(setsOnTheActiveForms(), expected);
  forceForm(fastestLoop);
  forceForm(fastestRefill);
}

INSTANTIATE_TEST_SUITE_P(EngineDifferential, FastFormAvailability,
                         ::testing::ValuesIn(allFastForms()),
                         [](const ::testing::TestParamInfo<FastForm>& testInfo) {
                           std::string name =
                               std::string(testInfo.param.kind) + "_" + testInfo.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace enhance
