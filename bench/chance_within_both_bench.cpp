// The chance within both budgets at the top of their ranges, 10^5 coke and 10^3 pieces, where
// the pieces matter (+0 to +16) and where the walk carries the most counts (+0 to +12).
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

}  // namespace
}  // namespace enhance
