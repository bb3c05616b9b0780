#include "simulator/analysis/until_reached.h"

#include <cmath>
#include <limits>
#include <vector>

#include "simulator/analysis/chain_elimination.h"
#include "simulator/analysis/equipment_chance.h"
#include "simulator/analysis/machine_chain.h"

namespace enhance {
namespace {

struct MeanAndSd {
  double mean;
  double sd;
};

// The total of a cost paid on every step until absorption. The mean solves (I - Q) m = b with
// b the expected cost of one step; the variance, by the law of total variance over the first
// step, solves (I - Q) v = w with w_i = sum_j P_ij (cost_ij + m_j - m_i)^2: a right-hand side of
// squared deviations, never negative, so the spread keeps its accuracy (and is exactly 0 when
// every way costs the same) where E[T^2] - m^2 would cancel.
template <typename Cost>
MeanAndSd totalOfCost(const MachineChain& chain, const EliminatedChain& e, int32_t start,
                      Cost cost) {
  const auto n = static_cast<size_t>(chain.states);
  std::vector<long double> perStep(n, 0.0L);
  for (int32_t i = 0; i < chain.stepCount; ++i) {
    const ChainStep& s = chain.steps[i];
    if (chain.reachable[s.from])
      perStep[s.from] += exactChance(s) * static_cast<long double>(cost(s));
  }
  std::vector<long double> mean(n);
  solveNonNegative(e, perStep.data(), mean.data());
  std::vector<long double> squares(n, 0.0L);
  for (int32_t i = 0; i < chain.stepCount; ++i) {
    const ChainStep& s = chain.steps[i];
    if (!chain.reachable[s.from]) continue;
    const long double after = s.to == chain.reached ? 0.0L : mean[s.to];
    const long double deviation = static_cast<long double>(cost(s)) + after - mean[s.from];
    squares[s.from] += exactChance(s) * deviation * deviation;
  }
  std::vector<long double> variance(n);
  solveNonNegative(e, squares.data(), variance.data());
  return {static_cast<double>(mean[start]), static_cast<double>(std::sqrt(variance[start]))};
}

}  // namespace

UntilReached untilReached(const Machine& machine, int32_t start, int32_t target) {
  const MachineChain chain = chainFor(machine, target);
  if (!chain.reachable[start]) {
    const double never = std::numeric_limits<double>::infinity();
    return {never, never, never, never, never, never, never, never,
            equipmentForChances(machine, start, target)};
  }
  TransientChain transient(chain.states, chain.levels);
  for (int32_t i = 0; i < chain.stepCount; ++i) {
    const ChainStep& s = chain.steps[i];
    if (!chain.reachable[s.from]) continue;
    if (s.to == chain.reached)
      transient.exit[s.from] += exactChance(s);
    else
      transient.add(s.from, s.to, exactChance(s));
  }
  // A state that never reaches the target leaves at once, at no cost: no level that can reach
  // leads to it, and every pivot stays positive.
  for (int32_t state = 0; state < chain.states; ++state)
    if (!chain.reachable[state]) transient.exit[state] = 1.0L;
  const EliminatedChain e = eliminate(transient);
  const MeanAndSd attempts = totalOfCost(chain, e, start, [](const ChainStep&) { return 1; });
  const MeanAndSd coke = totalOfCost(chain, e, start, [](const ChainStep& s) { return s.coke; });
  const MeanAndSd lost = totalOfCost(chain, e, start, [](const ChainStep& s) { return s.pieces; });
  const MeanAndSd items =
      totalOfCost(chain, e, start, [](const ChainStep& s) { return s.protection; });
  return {attempts.mean,
          attempts.sd,
          coke.mean,
          coke.sd,
          1.0 + lost.mean,
          lost.sd,
          items.mean,
          items.sd,
          equipmentForChances(machine, start, target)};
}

}  // namespace enhance
