#include "simulator/analysis/cost_moments.h"

#include <cmath>

#include "simulator/analysis/until_reached_chain.h"

namespace enhance {

CostMoments costMoments(const Machine& machine, int32_t start, int32_t target, Prices prices) {
  const UntilReachedChain k = untilReachedChain(machine, target);
  const SolvedChain solved = solveChain(k.chain);
  long double ones[kMaxChainMoves];
  long double cost[kMaxChainMoves];
  for (int32_t m = 0; m < k.chain.count; ++m) {
    ones[m] = 1.0L;
    cost[m] = static_cast<long double>(prices.coke) * k.coke[m] +
              static_cast<long double>(prices.piece) * k.lost[m] +
              static_cast<long double>(prices.protection) * k.protection[m];
  }
  long double mean[kMaxChainStates];
  long double variance[kMaxChainStates];
  CostMoments result{};
  result.reachedSurely = solved.sure[start];
  rewardMoments(k.chain, solved, ones, mean, variance);
  result.attemptsMean = mean[start];
  result.attemptsSd = std::sqrt(variance[start]);
  long double cokeMean[kMaxChainStates];
  rewardMoments(k.chain, solved, k.coke, cokeMean, variance);
  result.cokeMean = cokeMean[start];
  result.cokeSd = std::sqrt(variance[start]);
  long double lostMean[kMaxChainStates];
  rewardMoments(k.chain, solved, k.lost, lostMean, variance);
  result.piecesMean = 1.0L + lostMean[start];
  result.piecesSd = std::sqrt(variance[start]);
  long double covariance[kMaxChainStates];
  rewardCovariance(k.chain, solved, k.coke, cokeMean, k.lost, lostMean, covariance);
  result.cokePiecesCovariance = covariance[start];
  // The cost's own split, not P^2 Var(coke) + Q^2 Var(pieces) + 2PQ Cov: no cancellation.
  rewardMoments(k.chain, solved, cost, mean, variance);
  result.costMean = mean[start];
  result.costSd = std::sqrt(variance[start]);
  return result;
}

}  // namespace enhance
