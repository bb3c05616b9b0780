#include "simulator/analysis/absorbing_chain.h"

#include <cstddef>
#include <limits>

namespace enhance {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// States that can leave with some chance, then those whose every way stays among them.
std::vector<char> findSureStates(const ChainMoves& chain) {
  const auto n = static_cast<std::size_t>(chain.states);
  std::vector<char> canLeave(n, 0);
  for (bool grew = true; grew;) {
    grew = false;
    for (const ChainMove& move : chain.moves) {
      if (move.chance <= 0.0L || canLeave[move.from]) continue;
      if (move.to == kLeaves || canLeave[move.to]) canLeave[move.from] = grew = true;
    }
  }
  std::vector<char> sure = canLeave;
  for (bool shrank = true; shrank;) {
    shrank = false;
    for (const ChainMove& move : chain.moves) {
      if (move.chance <= 0.0L || !sure[move.from] || move.to == kLeaves || sure[move.to]) continue;
      sure[move.from] = false;
      shrank = true;
    }
  }
  return sure;
}

}  // namespace

SolvedChain solveChain(const ChainMoves& chain) {
  SolvedChain solved{};
  solved.states = chain.states;
  solved.sure = findSureStates(chain);
  // A sure state never leads to an unsure one, so the unsure states, leaving at once here, take
  // no part in any sure state's sums.
  TransientChain transient(chain.states, chain.firstEliminatedEarly);
  for (const ChainMove& move : chain.moves) {
    if (!solved.sure[move.from]) continue;
    if (move.to == kLeaves)
      transient.exit[move.from] += move.chance;
    else
      transient.add(move.from, move.to, move.chance);
  }
  for (int32_t s = 0; s < chain.states; ++s)
    if (!solved.sure[s]) transient.exit[s] = 1.0L;
  solved.eliminated = eliminate(transient);
  return solved;
}

void solveFor(const SolvedChain& solved, const long double* b, long double* x) {
  const auto n = static_cast<std::size_t>(solved.states);
  std::vector<long double> sureB(n);
  for (std::size_t i = 0; i < n; ++i) sureB[i] = solved.sure[i] ? b[i] : 0.0L;
  solveNonNegative(solved.eliminated, sureB.data(), x);
  for (std::size_t i = 0; i < n; ++i)
    if (!solved.sure[i]) x[i] = kInfinity;
}

void rewardMoments(const ChainMoves& chain, const SolvedChain& solved, const long double* reward,
                   long double* mean, long double* variance) {
  std::vector<long double> b(static_cast<std::size_t>(chain.states), 0.0L);
  for (std::size_t m = 0; m < chain.moves.size(); ++m)
    b[chain.moves[m].from] += chain.moves[m].chance * reward[m];
  solveFor(solved, b.data(), mean);
  rewardCovariance(chain, solved, reward, mean, reward, mean, variance);
}

void rewardCovariance(const ChainMoves& chain, const SolvedChain& solved, const long double* a,
                      const long double* meanA, const long double* b, const long double* meanB,
                      long double* covariance) {
  std::vector<long double> spread(static_cast<std::size_t>(chain.states), 0.0L);
  for (std::size_t m = 0; m < chain.moves.size(); ++m) {
    const ChainMove& move = chain.moves[m];
    if (!solved.sure[move.from]) continue;
    const bool leaves = move.to == kLeaves;
    const long double deviationA = a[m] + (leaves ? 0.0L : meanA[move.to]) - meanA[move.from];
    const long double deviationB = b[m] + (leaves ? 0.0L : meanB[move.to]) - meanB[move.from];
    spread[move.from] += move.chance * deviationA * deviationB;
  }
  solveFor(solved, spread.data(), covariance);
}

}  // namespace enhance
