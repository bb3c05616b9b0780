// The cheapest plan at its largest: a machine of 30 levels, every level for sale.
#include <benchmark/benchmark.h>

#include "simulator/analysis/cheapest_plan.h"

namespace enhance {
namespace {

Machine thirtyLevels() {
  Machine machine{};
  machine.top = kMaxMachineTop;
  for (int32_t level = 0; level <= kMaxMachineTop; ++level) {
    LevelRule& rule = machine.levels[level];
    rule.successChance = level == kMaxMachineTop ? 0.0 : 0.95 - 0.028 * level;
    rule.levelAfterFailure = level < 10 ? level / 2 : level - 3;
    rule.failureLosesPiece = level >= 10;
    rule.cokePerAttempt = level + 1;
  }
  return machine;
}

void cheapestPlanThirtyLevels(benchmark::State& state) {
  const Machine machine = thirtyLevels();
  BuyPrices prices{};
  prices.coke = 3;
  prices.piece = 40;
  // Prices that grow a little faster than the climb, so that some purchases pay and some do not.
  for (int32_t level = 1; level < kMaxMachineTop; ++level)
    prices.pieceAt[level] = 40 + 9 * int64_t{level} * level;
  for (auto _ : state) benchmark::DoNotOptimize(cheapestPlan(machine, 0, kMaxMachineTop, prices));
}
BENCHMARK(cheapestPlanThirtyLevels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
