// Per-attempt cost of the trial loop, beside the same simulation written the ordinary way with
// <random>, and beside the cost of the draws alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

#include "random/sfmt.h"
#include "simulator/consumption_tally.h"
#include "simulator/engine.h"
#include "simulator/machine_rules.h"

namespace enhance {
namespace {

struct Workload {
  SimulationParameters parameters;
  int sets;  // per benchmark iteration
};

// A: +0 to +16 in up to 10000 attempts (nearly every set runs them all), both tallies on.
const Workload kWorkloadA = {{0, 16, 10000, 0, 1, 1}, 20};
// B: +0 to +12 in up to 1000 attempts, no tallies.
const Workload kWorkloadB = {{0, 12, 1000, 0, 0, 0}, 400};

void reportPerAttempt(benchmark::State& state, int64_t attempts) {
  // Shown as seconds per attempt, with an SI prefix (n for nanoseconds).
  state.counters["per_attempt"] = benchmark::Counter(
      static_cast<double>(attempts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void trialLoop(benchmark::State& state, const Workload& w) {
  auto results = std::make_unique<PassResults>();
  resetPassResults(*results);
  const auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, 20261213);
  int64_t attempts = 0;
  for (auto _ : state) {
    // runSimulation's loop, counting the attempts.
    for (int set = 0; set < w.sets; ++set) {
      const SetOutcome outcome = runSet(*g, w.parameters, results->trace);
      attempts += outcome.attempts;
      if (!outcome.reachedTarget) continue;
      results->successfulSets += 1.0;
      if (w.parameters.countCoke == 1) tallyCoke(results->coke, results->trace, outcome.attempts);
      if (w.parameters.countEquipment == 1)
        tallyEquipment(results->equipment, results->trace, outcome.attempts);
    }
  }
  benchmark::DoNotOptimize(results->successfulSets);
  reportPerAttempt(state, attempts);
}

// What a C++ programmer would write instead: std::mt19937_64, uniform_real_distribution and a
// lookup in the rules table, with the same trace and tallies.
void ordinaryLoop(benchmark::State& state, const Workload& w) {
  auto results = std::make_unique<PassResults>();
  resetPassResults(*results);
  std::mt19937_64 engine(20261213);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const SimulationParameters& p = w.parameters;
  int64_t attempts = 0;
  for (auto _ : state) {
    for (int set = 0; set < w.sets; ++set) {
      int32_t* levels = results->trace.levels;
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
      if (p.countCoke == 1) tallyCoke(results->coke, results->trace, n);
      if (p.countEquipment == 1) tallyEquipment(results->equipment, results->trace, n);
    }
  }
  benchmark::DoNotOptimize(results->successfulSets);
  reportPerAttempt(state, attempts);
}

// The limit: as many 53-bit draws as the trial loop takes, assembled the way it assembles
// them (straight from the block, refilled as the generator does), with nothing else done.
void drawsOnly(benchmark::State& state) {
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
void real53Calls(benchmark::State& state) {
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

void BM_TrialLoop_A(benchmark::State& state) {
  trialLoop(state, kWorkloadA);
}
void BM_Ordinary_A(benchmark::State& state) {
  ordinaryLoop(state, kWorkloadA);
}
void BM_TrialLoop_B(benchmark::State& state) {
  trialLoop(state, kWorkloadB);
}
void BM_Ordinary_B(benchmark::State& state) {
  ordinaryLoop(state, kWorkloadB);
}
void BM_DrawsOnly(benchmark::State& state) {
  drawsOnly(state);
}
void BM_DrawsOnly_nextReal53(benchmark::State& state) {
  real53Calls(state);
}
BENCHMARK(BM_TrialLoop_A);
BENCHMARK(BM_Ordinary_A);
BENCHMARK(BM_TrialLoop_B);
BENCHMARK(BM_Ordinary_B);
BENCHMARK(BM_DrawsOnly);
BENCHMARK(BM_DrawsOnly_nextReal53);

}  // namespace
}  // namespace enhance
