// A pass with and without the progress line: the clock is read rarely enough not to show.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "random/sfmt.h"
#include "simulator/console/console_environment.h"
#include "simulator/engine/engine.h"
#include "simulator/pass/pass_planning.h"

namespace enhance {
namespace {

// 0 -> +16 in 10000 attempts almost never succeeds: 1000 sets are about 10^7 attempts, a
// progress tick every 2^20 of them.
constexpr SimulationParameters kLongSets{0, 16, 10000, 1000.0, 1, 1};

void runPasses(benchmark::State& state, const ProgressDisplay* display) {
  const auto results = std::make_unique<PassResults>();
  const auto scratch = std::make_unique<PassScratch>();
  const auto g = std::make_unique<RandomGenerator>();
  ConsoleEnvironment console(display);
  const PassPlan plan = planPass(kDesignMachine, kLongSets, 1);
  for (auto _ : state) {
    resetPassResults(*results);
    seedWithInteger(*g, 1234);
    runSimulation(*g, kDesignMachine, kLongSets, plan, *results, *scratch,
                  display ? &console : nullptr);
    benchmark::DoNotOptimize(results->successfulSets);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLongSets.repetitions));
}

void BM_Pass_withoutProgress(benchmark::State& state) {
  runPasses(state, nullptr);
}
BENCHMARK(BM_Pass_withoutProgress)->Unit(benchmark::kMillisecond);

// The line goes to /dev/null, a few times a second, as it would to a terminal.
void BM_Pass_withProgress(benchmark::State& state) {
  FILE* sink = std::fopen("/dev/null", "w");
  const ProgressDisplay display{sink, TextEncoding::Utf8, true};
  runPasses(state, &display);
  std::fclose(sink);
}
BENCHMARK(BM_Pass_withProgress)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
