#include "simulator/analysis/cost_moments.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "simulator/analysis/until_reached_chain.h"

namespace enhance {

CostMoments costMoments(const Machine& machine, int32_t start, int32_t target, Prices prices) {
  const UntilReachedChain k = untilReachedChain(machine, target);
  const SolvedChain solved = solveChain(k.chain);
  const std::size_t moves = k.chain.moves.size();
  std::vector<long double> ones(moves);
  std::vector<long double> cost(moves);
  for (std::size_t m = 0; m < moves; ++m) {
    ones[m] = 1.0L;
    cost[m] = static_cast<long double>(prices.coke) * k.coke[m] +
              static_cast<long double>(prices.piece) * k.lost[m] +
              static_cast<long double>(prices.protection) * k.protection[m];
  }
  const auto states = static_cast<std::size_t>(k.chain.states);
  std::vector<long double> mean(states);
  std::vector<long double> variance(states);
  CostMoments result{};
  result.reachedSurely = solved.sure[start];
  rewardMoments(k.chain, solved, ones.data(), mean.data(), variance.data());
  result.attemptsMean = mean[start];
  result.attemptsSd = std::sqrt(variance[start]);
  std::vector<long double> cokeMean(states);
  rewardMoments(k.chain, solved, k.coke.data(), cokeMean.data(), variance.data());
  result.cokeMean = cokeMean[start];
  result.cokeSd = std::sqrt(variance[start]);
  std::vector<long double> lostMean(states);
  rewardMoments(k.chain, solved, k.lost.data(), lostMean.data(), variance.data());
  result.piecesMean = 1.0L + lostMean[start];
  result.piecesSd = std::sqrt(variance[start]);
  std::vector<long double> covariance(states);
  rewardCovariance(k.chain, solved, k.coke.data(), cokeMean.data(), k.lost.data(),
                   lostMean.data(), covariance.data());
  result.cokePiecesCovariance = covariance[start];
  // The cost's own split, not P^2 Var(coke) + Q^2 Var(pieces) + 2PQ Cov: no cancellation.
  rewardMoments(k.chain, solved, cost.data(), mean.data(), variance.data());
  result.costMean = mean[start];
  result.costSd = std::sqrt(variance[start]);
  return result;
}

}  // namespace enhance
