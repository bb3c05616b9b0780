#include "simulator/analysis/from_each_start.h"

#include "simulator/analysis/until_reached_chain.h"

namespace enhance {

FromEachStart fromEachStart(const Machine& machine, int32_t target, Prices prices) {
  const UntilReachedChain k = untilReachedChain(machine, target);
  const SolvedChain solved = solveChain(k.chain);
  // One right-hand side per total: what an attempt from each level adds on average.
  long double attempts[kMaxChainStates] = {};
  long double coke[kMaxChainStates] = {};
  long double lost[kMaxChainStates] = {};
  for (int32_t m = 0; m < k.chain.count; ++m) {
    const ChainMove& move = k.chain.moves[m];
    attempts[move.from] += move.chance;
    coke[move.from] += move.chance * k.coke[m];
    lost[move.from] += move.chance * k.lost[m];
  }
  long double attemptsMean[kMaxChainStates];
  long double cokeMean[kMaxChainStates];
  long double lostMean[kMaxChainStates];
  solveFor(solved, attempts, attemptsMean);
  solveFor(solved, coke, cokeMean);
  solveFor(solved, lost, lostMean);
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
  }
  return result;
}

}  // namespace enhance
