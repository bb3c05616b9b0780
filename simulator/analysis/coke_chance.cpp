#include "simulator/analysis/coke_chance.h"

#include "simulator/analysis/priced_chance.h"

namespace enhance {

void chancesWithinCoke(const Machine& machine, int32_t start, int32_t target,
                       const int64_t* budgets, double* chances, int32_t count) {
  chancesWithinPrice(
      machine, start, target, [](const ChainStep& step) -> int64_t { return step.coke; },
      budgets, chances, count);
}

double chanceWithinCoke(const Machine& machine, int32_t start, int32_t target, int64_t coke) {
  double chance = 0.0;
  chancesWithinCoke(machine, start, target, &coke, &chance, 1);
  return chance;
}

}  // namespace enhance
