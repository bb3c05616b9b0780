// The chance within both budgets: 10^6 coke and 10^3 pieces from +0 to +16 (a budget a player
// aiming at +16 owns, where the coke all but cannot bind), 10^6 coke and 2500 pieces (where
// both bind and the lives' generating functions are summed), and the report's table of pieces
// budgets at the same sizes.
#include <benchmark/benchmark.h>

#include "simulator/analysis/chance_within_both.h"

namespace enhance {
namespace {

void chanceWithinBothLarge(benchmark::State& state) {
  const int64_t coke = state.range(0);
  const int64_t pieces = state.range(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(chanceWithinBoth(kDesignMachine, 0, 16, coke, pieces));
}
BENCHMARK(chanceWithinBothLarge)
    ->Args({1000000, 1000})
    ->Args({1000000, 2500})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond);

// The report's table: twenty pieces budgets up to the player's, from one walk of the lives.
void chancesWithinBothTable(benchmark::State& state) {
  const int64_t coke = state.range(0);
  const int64_t pieces = state.range(1);
  int64_t budgets[20];
  for (int64_t i = 0; i < 20; ++i) budgets[i] = (i + 1) * pieces / 20;
  double chances[20];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        chancesWithinBoth(kDesignMachine, 0, 16, coke, budgets, 20, chances));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(chancesWithinBothTable)
    ->Args({1000000, 1000})
    ->Args({1000000, 2500})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
