// Whole passes on one thread and on several, through runSimulationOnThreads: the results are
// identical, so only the time differs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "random/sfmt.h"
#include "simulator/analysis/exact_figures.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/threaded_pass.h"
#include "simulator/pass/pass_planning.h"
#include "tests/support/fake_pass_environment.h"

namespace enhance {
namespace {

void runPasses(benchmark::State& state, const SimulationParameters& p, int threads) {
  const auto results = std::make_unique<PassResults>();
  const auto scratch = std::make_unique<PassScratch>();
  const auto g = std::make_unique<RandomGenerator>();
  for (auto _ : state) {
    resetPassResults(*results);
    seedWithInteger(*g, 20261213);
    runSimulationOnThreads(*g, kDesignMachine, p, planPass(kDesignMachine, p, threads), *results, *scratch,
                           nullptr);
    benchmark::DoNotOptimize(results->successfulSets);
  }
  state.counters["threads"] = threads;
}

void pass(benchmark::State& state, SimulationParameters p) {
  runPasses(state, p, static_cast<int>(state.range(0)));
}

// A: +0 to +16 in up to 10000 attempts, both tallies; nearly every set runs all its attempts.
void BM_Pass_A_1e4(benchmark::State& state) {
  pass(state, {0, 16, 10000, 1e4, 1, 1});
}
void BM_Pass_A_1e5(benchmark::State& state) {
  pass(state, {0, 16, 10000, 1e5, 1, 1});
}
// B: +0 to +12 in up to 1000 attempts, no tallies.
void BM_Pass_B(benchmark::State& state) {
  pass(state, {0, 12, 1000, 1e6, 0, 0});
}
// C: +0 to +10 in up to 1000 attempts, both tallies: short sets.
void BM_Pass_C(benchmark::State& state) {
  pass(state, {0, 10, 1000, 1e7, 1, 1});
}

// +0 to +8 (15 attempts a set) and +0 to +3 (3 nearly always): the default keeps both on one
// thread.
void BM_Pass_Plus8(benchmark::State& state) {
  pass(state, {0, 8, 1000, 2e7, 1, 1});
}
void BM_Pass_Plus3(benchmark::State& state) {
  pass(state, {0, 3, 1000, 5e7, 1, 1});
}

// The default against one thread over a grid of passes from +0, where the default takes every
// core (work of 3 * 10^7 and 10^8 expected attempts): no pass may be slower by default. Compare
// the rows that differ only in their last argument (0: the default, 1: one thread).
void BM_DefaultAgainstOneThread(benchmark::State& state) {
  const auto target = static_cast<int32_t>(state.range(0));
  const auto attempts = static_cast<int32_t>(state.range(1));
  const double work = static_cast<double>(state.range(2)) * 1e6;
  const double perSet = exactFigures(kDesignMachine, 0, target, attempts).expectedAttempts;
  const SimulationParameters p{0, target, attempts, std::floor(work / perSet), 1, 1};
  testing::FakePassEnvironment environment;
  runPasses(state, p, state.range(3) == 1 ? 1 : defaultPassThreads(kDesignMachine, p, environment));
  state.counters["attempts_per_set"] = perSet;
}

BENCHMARK(BM_Pass_A_1e4)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pass_A_1e5)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_Pass_B)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// 8 and 16 threads on a machine of fewer cores: the workers share the cores, so what exceeds
// the 2-thread time is the merger's and the chunks' own cost growing with the workers.
BENCHMARK(BM_Pass_C)->Arg(1)->Arg(2)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pass_Plus8)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_DefaultAgainstOneThread)
    ->ArgsProduct({{6, 8, 10, 12, 16}, {1000, 10000}, {30, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Pass_Plus3)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace enhance
