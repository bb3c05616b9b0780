// The exact analysis: the figures of a set of N attempts, and the quantiles of the hardest
// case (+0 to +16 at 99%, some 7.7 million attempts or 40 million coke), and the figures of the
// largest machine a rules file may give.
#include <benchmark/benchmark.h>

#include "simulator/analysis/exact_figures.h"
#include "simulator/analysis/first_passage.h"
#include "simulator/analysis/until_reached.h"

namespace enhance {
namespace {

void exactFiguresAt(benchmark::State& state) {
  const int32_t start = static_cast<int32_t>(state.range(0));
  const int32_t target = static_cast<int32_t>(state.range(1));
  const int32_t attempts = static_cast<int32_t>(state.range(2));
  for (auto _ : state)
    benchmark::DoNotOptimize(exactFigures(kDesignMachine, start, target, attempts));
}
BENCHMARK(exactFiguresAt)
    ->Args({0, 16, 10000})
    ->Args({0, 12, 10000})
    ->Args({5, 5, 10000})
    ->Args({0, 16, 1000})
    ->Unit(benchmark::kMillisecond);

void attemptsQuantiles(benchmark::State& state) {
  const int32_t target = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(attemptsForChances(kDesignMachine, 0, target));
}
BENCHMARK(attemptsQuantiles)->Arg(16)->Arg(12)->Unit(benchmark::kMillisecond);

void cokeQuantiles(benchmark::State& state) {
  const int32_t target = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(cokeBudgetsForChances(kDesignMachine, 0, target));
}
BENCHMARK(cokeQuantiles)->Arg(16)->Arg(12)->Unit(benchmark::kMillisecond);

// The largest machine a rules file may give: +0..+30, chances falling from 0.95, half the
// level kept on a failure, the piece lost from +20 up.
Machine largestMachine() {
  Machine machine{};
  machine.top = kMaxMachineTop;
  for (int32_t level = 0; level < kMaxMachineTop; ++level)
    machine.levels[level] = {0.95 - 0.02 * level, level / 2, level >= 20, level + 1};
  machine.levels[kMaxMachineTop] = {0.0, 0, true, kMaxMachineTop + 1};
  return machine;
}

void largestMachineFigures(benchmark::State& state) {
  const Machine machine = largestMachine();
  const int32_t target = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(exactFigures(machine, 0, target, 10000));
    benchmark::DoNotOptimize(untilReached(machine, 0, target));
  }
}
BENCHMARK(largestMachineFigures)->Arg(30)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
