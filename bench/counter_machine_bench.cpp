// Every budget figure on the largest machine with counters a rules file may make (1981 states:
// twenty levels with rising chances, pity after 98 failures and destroy chances), beside the
// same figure on the design's machine, +0 to +16, in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "simulator/analysis/chance_curve.h"
#include "simulator/analysis/chance_within_both.h"
#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"
#include "simulator/analysis/first_passage.h"
#include "support/counter_machines.h"

namespace enhance {
namespace {

// range(0): 0 the design's machine to +16, 1 the large machine to +20.
Machine benchMachine(const benchmark::State& state) {
  return state.range(0) == 0 ? kDesignMachine : largeCounterMachine();
}
int32_t benchTarget(const benchmark::State& state) { return state.range(0) == 0 ? 16 : 20; }

void countersChanceCurve(benchmark::State& state) {
  const Machine m = benchMachine(state);
  std::vector<int64_t> attempts;
  for (int64_t n = 1; n <= 10000000; n = n * 11 / 10 + 1) attempts.push_back(n);
  for (auto _ : state) benchmark::DoNotOptimize(chancesWithin(m, 0, benchTarget(state), attempts));
}
BENCHMARK(countersChanceCurve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void countersAttemptQuantiles(benchmark::State& state) {
  const Machine m = benchMachine(state);
  for (auto _ : state) benchmark::DoNotOptimize(attemptsForChances(m, 0, benchTarget(state)));
}
BENCHMARK(countersAttemptQuantiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void countersCokeQuantiles(benchmark::State& state) {
  const Machine m = benchMachine(state);
  for (auto _ : state) benchmark::DoNotOptimize(cokeBudgetsForChances(m, 0, benchTarget(state)));
}
BENCHMARK(countersCokeQuantiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void countersWithinCoke(benchmark::State& state) {
  const Machine m = benchMachine(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(chanceWithinCoke(m, 0, benchTarget(state), 100000));
}
BENCHMARK(countersWithinCoke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void countersWithinPieces(benchmark::State& state) {
  const Machine m = benchMachine(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(chanceWithinEquipment(m, 0, benchTarget(state), 1000));
}
BENCHMARK(countersWithinPieces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void countersWithinBoth(benchmark::State& state) {
  const Machine m = benchMachine(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(chanceWithinBoth(m, 0, benchTarget(state), 100000, 1000));
}
BENCHMARK(countersWithinBoth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
