// The chance within both budgets at the top of their ranges, 10^5 coke and 10^3 pieces, where
// the pieces matter (+0 to +16) and where the walk carries the most counts (+0 to +12), and the
// report's table of pieces budgets.
#include <benchmark/benchmark.h>

#include "simulator/analysis/chance_within_both.h"

namespace enhance {
namespace {

void chanceWithinBothLargest(benchmark::State& state) {
  const int32_t target = static_cast<int32_t>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        chanceWithinBoth(kDesignMachine, 0, target, kBothCokeLimit, kBothPiecesLimit));
}
BENCHMARK(chanceWithinBothLargest)->Arg(16)->Arg(12)->Unit(benchmark::kMillisecond);

// The report's table: every pieces budget from 1 to 10^3 from one walk, which keeps every count.
void chancesWithinBothByPiecesLargest(benchmark::State& state) {
  static double chances[kBothPiecesLimit];
  for (auto _ : state) {
    benchmark::DoNotOptimize(chancesWithinBothByPieces(kDesignMachine, 0, 16, kBothCokeLimit,
                                                       kBothPiecesLimit, chances));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(chancesWithinBothByPiecesLargest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
