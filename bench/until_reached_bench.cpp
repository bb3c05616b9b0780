// The keep-trying figures and the budget chances at their hardest: +0 to +16, and budgets at
// the top of their ranges (the coke walk is longest where it never settles, +0 to +11).
#include <benchmark/benchmark.h>

#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"
#include "simulator/analysis/until_reached.h"

namespace enhance {
namespace {

void untilReachedTotals(benchmark::State& state) {
  const int32_t target = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(untilReached(kDesignMachine, 0, target));
}
BENCHMARK(untilReachedTotals)->Arg(16)->Arg(12)->Unit(benchmark::kMillisecond);

void cokeChance(benchmark::State& state) {
  const int32_t target = static_cast<int32_t>(state.range(0));
  const int64_t coke = state.range(1);
  for (auto _ : state) benchmark::DoNotOptimize(chanceWithinCoke(kDesignMachine, 0, target, coke));
}
BENCHMARK(cokeChance)
    ->Args({16, 1000000000000})
    ->Args({16, 4000})
    ->Args({11, 1000000000000})
    ->Args({11, 30000})
    ->Unit(benchmark::kMillisecond);

void equipmentChance(benchmark::State& state) {
  const int64_t pieces = state.range(0);
  for (auto _ : state)
    benchmark::DoNotOptimize(chanceWithinEquipment(kDesignMachine, 0, 16, pieces));
}
BENCHMARK(equipmentChance)->Arg(1000000000)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
