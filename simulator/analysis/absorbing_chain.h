// A finite absorbing chain given by its moves, for any machine: the figures of a player's total
// (attempts, coke, pieces, a price) are sums of a reward per move until the chain leaves. Means
// and variances come from exact linear solves by the elimination of Grassmann, Taksar and
// Heyman (chain_elimination.h), which takes each pivot as a sum of chances and never as
// 1 - Q[k][k].
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/analysis/chain_elimination.h"

namespace enhance {

inline constexpr int32_t kLeaves = -1;  // a move's destination when it reaches the target

struct ChainMove {
  int32_t from;
  int32_t to;  // a state, or kLeaves
  long double chance;
};

struct ChainMoves {
  int32_t states = 0;
  // States from here on (a machine's counter states) are eliminated first: see TransientChain.
  int32_t firstEliminatedEarly = 0;
  std::vector<ChainMove> moves;
};

// The elimination, ready for any number of right-hand sides. A state is `sure` when the chain
// leaves from it with chance 1; the others (a level that never succeeds on the way, a loop
// with no way out) get infinite figures and take no part in the solves.
struct SolvedChain {
  int32_t states;
  std::vector<char> sure;
  EliminatedChain eliminated;  // over every state, the unsure ones leaving at once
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
