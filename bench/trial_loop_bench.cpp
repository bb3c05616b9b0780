// Per-attempt cost of the trial loop on each of its paths and refill paths, beside the same
// simulation written the ordinary way with <random>, and beside the cost of the draws alone.
// "Today" is the scalar loop on the sse2 refill: the loop as it stood before the composed maps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "random/refill_form.h"
#include "random/sfmt.h"
#include "simulator/engine/consumption_tally.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/pass/pass_planning.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/machine_rules.h"
#include "support/counter_machines.h"
#include "support/engine_machines.h"

namespace enhance {
namespace {

struct Workload {
  SimulationParameters parameters;
  int sets;  // per benchmark iteration
  const Machine* machine = &kDesignMachine;
};

// A: +0 to +16 in up to 10000 attempts (nearly every set runs them all), both tallies on.
const Workload kWorkloadA = {{0, 16, 10000, 0, 1, 1}, 20};
// A0: A without tallies.
const Workload kWorkloadA0 = {{0, 16, 10000, 0, 0, 0}, 20};
// B: +0 to +12 in up to 1000 attempts, no tallies.
const Workload kWorkloadB = {{0, 12, 1000, 0, 0, 0}, 400};
// C: +0 to +10 in up to 1000 attempts, both tallies: short sets, most of them successful.
const Workload kWorkloadC = {{0, 10, 1000, 0, 1, 1}, 2000};

// Machines other than the design's (tests/support/engine_machines.h), +0 to the top in up to
// 10000 attempts, both tallies: what they cost on each form. T: 20 levels, distinct chances.
// R: 20 levels, repeated chances (two at 0.3 and 0.29 in one 1/32, two at 0.1). H: 18 levels of
// a honing table, four chances below 1/32. U: 20 levels, chances rising from +10 to +13.
const Workload kWorkloadT = {{0, 19, 10000, 0, 1, 1}, 20, &kTwentyLevels};
const Workload kWorkloadR = {{0, 19, 10000, 0, 1, 1}, 20, &kRepeatedChances};
const Workload kWorkloadH = {{0, 17, 10000, 0, 1, 1}, 20, &kHoning};
const Workload kWorkloadU = {{0, 19, 10000, 0, 1, 1}, 20, &kRisingTwenty};
// L3, L7, L11: the design's machine with its 4, 8 or 12 levels below the top at 0.2% steps below
// 1/32 (crowdedBelowOneIn32): 3, 7 or 11 loose thresholds, +0 to +16 as A.
const Machine kLoose3 = crowdedBelowOneIn32(kDesignMachine, 4);
const Machine kLoose7 = crowdedBelowOneIn32(kDesignMachine, 8);
const Machine kLoose11 = crowdedBelowOneIn32(kDesignMachine, 12);
const Workload kWorkloadL3 = {{0, 16, 10000, 0, 1, 1}, 20, &kLoose3};
const Workload kWorkloadL7 = {{0, 16, 10000, 0, 1, 1}, 20, &kLoose7};
const Workload kWorkloadL11 = {{0, 16, 10000, 0, 1, 1}, 20, &kLoose11};
// K: a honing ladder with counters (tests/support/counter_machines.h: 20 levels, each failure
// raising the chance, pity), +0 to +19 with both tallies, which the walk over its states runs;
// K0: the same levels without counters, which the level-trace forms run.
const Machine kHoningCounters = honingLadder(true);
const Machine kHoningPlain = honingLadder(false);
const Workload kWorkloadK = {{0, 19, 10000, 0, 1, 1}, 1000, &kHoningCounters};
const Workload kWorkloadK0 = {{0, 19, 10000, 0, 1, 1}, 1000, &kHoningPlain};

const Workload* const kWorkloads[] = {&kWorkloadA,  &kWorkloadA0, &kWorkloadB,  &kWorkloadC,
                                      &kWorkloadT,  &kWorkloadR,  &kWorkloadH,  &kWorkloadU,
                                      &kWorkloadL3, &kWorkloadL7, &kWorkloadL11, &kWorkloadK,
                                      &kWorkloadK0};
const char* const kWorkloadNames[] = {"A",
                                      "A0",
                                      "B",
                                      "C",
                                      "T (20 levels)",
                                      "R (20 levels, repeated chances)",
                                      "H (honing table)",
                                      "U (20 levels, rising chances)",
                                      "L3 (3 loose thresholds)",
                                      "L7 (7 loose)",
                                      "L11 (11 loose)",
                                      "K (honing ladder with counters)",
                                      "K0 (K's levels without counters)"};
constexpr int kFirstOtherMachine = 4;
constexpr int kWorkloadCount = static_cast<int>(std::size(kWorkloads));

// Runs the benchmark on the trial loop path and refill path numbered by the two arguments from
// `first`, named in the label, and goes back to the fastest paths afterwards; a path this CPU
// lacks is reported as not run (an error row, never a time).
class PathScope {
 public:
  PathScope(benchmark::State& state, int first, const char* workload) {
    const TrialLoopForm loop = kAllTrialLoopForms[state.range(first)];
    const RefillForm refill = kAllRefillForms[state.range(first + 1)];
    state.SetLabel(std::string(workload) + " loop " + formName(loop) + ", refill " +
                   formName(refill));
    available_ = forceForm(loop) && forceForm(refill);
    if (!available_) state.SkipWithError("not run: this build or CPU lacks the form");
  }
  ~PathScope() {
    forceForm(fastestForm<TrialLoopForm>());
    forceForm(fastestForm<RefillForm>());
  }
  bool available() const { return available_; }

 private:
  bool available_;
};

constexpr int kScalar = static_cast<int>(TrialLoopForm::kScalar);
constexpr int kComposedAvx2 = static_cast<int>(TrialLoopForm::kAvx2);
constexpr int kComposed = static_cast<int>(TrialLoopForm::kAvx512);
constexpr int kSse2 = static_cast<int>(RefillForm::kSse2);
constexpr int kSse2XorLast = static_cast<int>(RefillForm::kSse2XorLast);
constexpr int kAvx512Refill = static_cast<int>(RefillForm::kAvx512);

void reportPerAttempt(benchmark::State& state, int64_t attempts) {
  // Shown as seconds per attempt, with an SI prefix (n for nanoseconds).
  state.counters["per_attempt"] = benchmark::Counter(
      static_cast<double>(attempts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: workload, trial loop path, refill path.
void BM_TrialLoop(benchmark::State& state) {
  const Workload& w = *kWorkloads[state.range(0)];
  const PathScope paths(state, 1, kWorkloadNames[state.range(0)]);
  if (!paths.available()) return;
  auto results = std::make_unique<PassResults>();
  auto scratch = std::make_unique<PassScratch>();
  resetPassResults(*results);
  prepareTrialLoopTables(scratch->tables, *w.machine, w.parameters, planPass(*w.machine, w.parameters, 1));
  // A form that declines the machine would hand its sets to a slower one: not its time.
  if (formRunning(scratch->tables) != activeForm<TrialLoopForm>()) {
    state.SkipWithError("not run: the form declines this machine");
    return;
  }
  const auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, 20261213);
  // runSimulation's loop and batch size, counting the attempts.
  constexpr int32_t kSetsPerBatch = 256;
  TalliedSet outcomes[kSetsPerBatch];
  int64_t attempts = 0;
  for (auto _ : state) {
    for (int32_t done = 0; done < w.sets;) {
      const int32_t sets = runTalliedSets(*g, scratch->tables, scratch->trace, outcomes,
                                          std::min(w.sets - done, kSetsPerBatch), INT64_MAX);
      done += sets;
      for (int32_t set = 0; set < sets; ++set) {
        const TalliedSet& outcome = outcomes[set];
        attempts += outcome.attempts;
        if (!outcome.reachedTarget) continue;
        results->successfulSets += 1.0;
        if (w.parameters.countCoke == 1) addToTally(results->coke, outcome.coke);
        if (w.parameters.countEquipment == 1) addToTally(results->equipment, outcome.pieces);
      }
    }
  }
  benchmark::DoNotOptimize(results->successfulSets);
  reportPerAttempt(state, attempts);
}

// What a C++ programmer would write instead: std::mt19937_64, uniform_real_distribution and a
// lookup in the rules table, with the same trace and tallies.
void ordinaryLoop(benchmark::State& state, const Workload& w) {
  auto results = std::make_unique<PassResults>();
  auto scratch = std::make_unique<PassScratch>();
  resetPassResults(*results);
  std::mt19937_64 engine(20261213);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const SimulationParameters& p = w.parameters;
  int64_t attempts = 0;
  for (auto _ : state) {
    for (int set = 0; set < w.sets; ++set) {
      int32_t* levels = scratch->trace.levels;
      levels[0] = p.initialLevel;
      int n = 0;
      bool hit = false;
      while (n < p.attemptsPerSet && !hit) {
        int level = levels[n];
        if (uniform(engine) < kLevelRules[level].successChance) {
          ++level;
          hit = level == p.targetLevel;
        } else {
          level = kLevelRules[level].levelAfterFailure;
        }
        levels[++n] = level;
      }
      attempts += n;
      if (!hit) continue;
      results->successfulSets += 1.0;
      if (p.countCoke == 1) tallyCoke(results->coke, kDesignMachine, scratch->trace, n);
      if (p.countEquipment == 1)
        tallyEquipment(results->equipment, kDesignMachine, scratch->trace, n);
    }
  }
  benchmark::DoNotOptimize(results->successfulSets);
  reportPerAttempt(state, attempts);
}

// The limit: as many 53-bit draws as the trial loop takes, assembled the way it assembles
// them (straight from the block, refilled as the generator does), with nothing else done.
void BM_DrawsOnly(benchmark::State& state) {
  const PathScope paths(state, 0, "draws only,");
  if (!paths.available()) return;
  RandomGenerator g{};
  seedWithInteger(g, 20261213);
  constexpr int kDrawsPerIteration = 200000;
  int64_t attempts = 0;
  uint64_t mix = 0;
  for (auto _ : state) {
    for (int left = kDrawsPerIteration; left > 0;) {
      const BlockDraws block = blockDraws(g);
      if (block.count == 0) {
        mix ^= nextBits53(g);  // the refill, through the generator
        --left;
        continue;
      }
      const int draws = std::min(left, block.count);
      for (int i = 0; i < draws; ++i) mix ^= drawBits53(block.words + 2 * i);
      takeBlockDraws(g, draws);
      left -= draws;
    }
    attempts += kDrawsPerIteration;
  }
  benchmark::DoNotOptimize(mix);
  reportPerAttempt(state, attempts);
}

// The same number of draws through nextReal53, one call each.
void BM_DrawsOnly_nextReal53(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 20261213);
  constexpr int kDrawsPerIteration = 200000;
  int64_t attempts = 0;
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kDrawsPerIteration; ++i) sum += nextReal53(g);
    attempts += kDrawsPerIteration;
  }
  benchmark::DoNotOptimize(sum);
  reportPerAttempt(state, attempts);
}

void BM_Ordinary(benchmark::State& state) {
  state.SetLabel(kWorkloadNames[state.range(0)]);
  ordinaryLoop(state, *kWorkloads[state.range(0)]);
}

// The whole program's work for a player's question: a pass of 10000 sets of workload A through
// runSimulation, tallies and all, on the given paths.
void BM_WholePass_A(benchmark::State& state) {
  const PathScope paths(state, 0, "A, 10000 sets,");
  if (!paths.available()) return;
  auto results = std::make_unique<PassResults>();
  auto scratch = std::make_unique<PassScratch>();
  const auto g = std::make_unique<RandomGenerator>();
  SimulationParameters p = kWorkloadA.parameters;
  p.repetitions = 10000;
  for (auto _ : state) {
    resetPassResults(*results);
    seedWithInteger(*g, 20261213);
    runSimulation(*g, kDesignMachine, p, planPass(kDesignMachine, p, 1), *results, *scratch);
  }
  benchmark::DoNotOptimize(results->successfulSets);
}

// Today's loop and refill, each faster part alone, and both; the same for the AVX2 forms, which
// are the best a CPU without AVX-512 has.
void loopAndRefillPaths(benchmark::internal::Benchmark* b) {
  for (int workload = 0; workload < 4; ++workload)
    for (const auto& [loop, refill] :
         {std::pair{kScalar, kSse2}, std::pair{kScalar, kSse2XorLast},
          std::pair{kComposedAvx2, kSse2XorLast}, std::pair{kComposed, kSse2},
          std::pair{kComposed, kSse2XorLast}, std::pair{kComposed, kAvx512Refill}})
      b->Args({workload, loop, refill});
}

// The other machines on every form, each with the refill a CPU whose best it is runs, side by
// side in one run.
void otherMachinePaths(benchmark::internal::Benchmark* b) {
  for (int workload = kFirstOtherMachine; workload < kWorkloadCount; ++workload)
    for (const auto& [loop, refill] :
         {std::pair{kScalar, kSse2XorLast}, std::pair{kComposedAvx2, kSse2XorLast},
          std::pair{kComposed, kAvx512Refill}})
      b->Args({workload, loop, refill});
}

BENCHMARK(BM_TrialLoop)->Apply(loopAndRefillPaths);
BENCHMARK(BM_TrialLoop)->Apply(otherMachinePaths);
BENCHMARK(BM_Ordinary)->DenseRange(0, 3);
BENCHMARK(BM_DrawsOnly)
    ->Args({kScalar, kSse2})
    ->Args({kScalar, kSse2XorLast})
    ->Args({kScalar, kAvx512Refill});
BENCHMARK(BM_DrawsOnly_nextReal53);
BENCHMARK(BM_WholePass_A)
    ->Args({kScalar, kSse2})
    ->Args({kScalar, kSse2XorLast})
    ->Args({kComposedAvx2, kSse2XorLast})
    ->Args({kComposed, kAvx512Refill})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
