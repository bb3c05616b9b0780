// A finite absorbing chain given by its moves, for any machine: the figures of a player's total
// (attempts, coke, pieces, a price) are sums of a reward per move until the chain leaves. Means
// and variances come from exact linear solves by the elimination of Grassmann, Taksar and
// Heyman, which takes each pivot as a sum of chances and never as 1 - Q[k][k].
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/rules/machine.h"

namespace enhance {

// A level state and an after-loss state per level: the largest chain any analysis here builds.
inline constexpr int32_t kMaxChainStates = 2 * kMaxMachineLevels;
inline constexpr int32_t kMaxChainMoves = 2 * kMaxChainStates;
inline constexpr int32_t kLeaves = -1;  // a move's destination when it reaches the target

struct ChainMove {
  int32_t from;
  int32_t to;  // a state, or kLeaves
  long double chance;
};

struct ChainMoves {
  int32_t states;
  int32_t count;
  ChainMove moves[kMaxChainMoves];
};

// The elimination, ready for any number of right-hand sides. A state is `sure` when the chain
// leaves from it with chance 1; the others (a level that never succeeds on the way, a loop
// with no way out) get infinite figures and take no part in the solves.
struct SolvedChain {
  int32_t states;
  bool sure[kMaxChainStates];
  long double pivot[kMaxChainStates];  // chance that k leads above k or out, lower states censored
  std::vector<long double> reduced;    // states x states
};

SolvedChain solveChain(const ChainMoves& chain);

// x = (I - Q)^-1 b over the sure states; +infinity elsewhere.
void solveFor(const SolvedChain& solved, const long double* b, long double* x);

// Mean and variance of the total of `reward[m]` (one per move) from each state, the variance by
// the law of total variance: Var_s = sum_m chance_m ((r_m + mean_to - mean_s)^2 + Var_to), a sum
// of non-negative terms that no subtraction of second moments can cancel.
void rewardMoments(const ChainMoves& chain, const SolvedChain& solved, const long double* reward,
                   long double* mean, long double* variance);

// Covariance of two totals from each state, by the same split as the variance.
void rewardCovariance(const ChainMoves& chain, const SolvedChain& solved, const long double* a,
                      const long double* meanA, const long double* b, const long double* meanB,
                      long double* covariance);

}  // namespace enhance
