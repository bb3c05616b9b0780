#include "simulator/analysis/from_each_start.h"

#include <cstddef>
#include <vector>

#include "simulator/analysis/until_reached_chain.h"

namespace enhance {

FromEachStart fromEachStart(const Machine& machine, int32_t target, Prices prices) {
  const UntilReachedChain k = untilReachedChain(machine, target);
  const SolvedChain solved = solveChain(k.chain);
  // One right-hand side per total: what an attempt from each level adds on average.
  const auto states = static_cast<std::size_t>(k.chain.states);
  std::vector<long double> attempts(states, 0.0L), coke(states, 0.0L), lost(states, 0.0L);
  std::vector<long double> items(states, 0.0L);
  for (std::size_t m = 0; m < k.chain.moves.size(); ++m) {
    const ChainMove& move = k.chain.moves[m];
    attempts[move.from] += move.chance;
    coke[move.from] += move.chance * k.coke[m];
    lost[move.from] += move.chance * k.lost[m];
    items[move.from] += move.chance * k.protection[m];
  }
  std::vector<long double> attemptsMean(states), cokeMean(states), lostMean(states);
  std::vector<long double> itemsMean(states);
  solveFor(solved, attempts.data(), attemptsMean.data());
  solveFor(solved, coke.data(), cokeMean.data());
  solveFor(solved, lost.data(), lostMean.data());
  solveFor(solved, items.data(), itemsMean.data());
  FromEachStart result{};
  result.target = target;
  for (int32_t level = 0; level < target; ++level) {
    StartMeans& s = result.from[level];
    s.reachedSurely = solved.sure[level];
    s.attempts = attemptsMean[level];
    s.coke = cokeMean[level];
    s.pieces = 1.0L + lostMean[level];
    s.cost = static_cast<long double>(prices.coke) * cokeMean[level] +
             static_cast<long double>(prices.piece) * lostMean[level];
    // Only with a price: 0 x an endless mean would be no number.
    if (prices.protection != 0)
      s.cost += static_cast<long double>(prices.protection) * itemsMean[level];
  }
  return result;
}

}  // namespace enhance
