#include "simulator/analysis/absorbing_chain.h"

#include <cstddef>
#include <limits>

namespace enhance {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// States that can leave with some chance, then those whose every way stays among them.
void findSureStates(const ChainMoves& chain, bool* sure) {
  bool canLeave[kMaxChainStates] = {};
  for (bool grew = true; grew;) {
    grew = false;
    for (int32_t m = 0; m < chain.count; ++m) {
      const ChainMove& move = chain.moves[m];
      if (move.chance <= 0.0L || canLeave[move.from]) continue;
      if (move.to == kLeaves || canLeave[move.to]) canLeave[move.from] = grew = true;
    }
  }
  for (int32_t s = 0; s < chain.states; ++s) sure[s] = canLeave[s];
  for (bool shrank = true; shrank;) {
    shrank = false;
    for (int32_t m = 0; m < chain.count; ++m) {
      const ChainMove& move = chain.moves[m];
      if (move.chance <= 0.0L || !sure[move.from] || move.to == kLeaves || sure[move.to]) continue;
      sure[move.from] = false;
      shrank = true;
    }
  }
}

}  // namespace

SolvedChain solveChain(const ChainMoves& chain) {
  SolvedChain solved{};
  const int32_t n = chain.states;
  solved.states = n;
  findSureStates(chain, solved.sure);
  std::vector<long double>& r = solved.reduced;
  r.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0L);
  long double exit[kMaxChainStates] = {};
  for (int32_t m = 0; m < chain.count; ++m) {
    const ChainMove& move = chain.moves[m];
    if (!solved.sure[move.from]) continue;
    if (move.to == kLeaves)
      exit[move.from] += move.chance;
    else
      r[static_cast<std::size_t>(move.from * n + move.to)] += move.chance;
  }
  // Censoring state k: a visit to k is replaced by where k leads next. A sure state never leads
  // to an unsure one, so the unsure rows and columns stay out of it.
  for (int32_t k = 0; k < n; ++k) {
    if (!solved.sure[k]) continue;
    long double leave = exit[k];
    for (int32_t j = k + 1; j < n; ++j) leave += r[static_cast<std::size_t>(k * n + j)];
    solved.pivot[k] = leave;
    for (int32_t i = k + 1; i < n; ++i) {
      const long double into = r[static_cast<std::size_t>(i * n + k)];
      if (into == 0.0L) continue;
      const long double share = into / leave;
      for (int32_t j = k + 1; j < n; ++j)
        r[static_cast<std::size_t>(i * n + j)] += share * r[static_cast<std::size_t>(k * n + j)];
      exit[i] += share * exit[k];
    }
  }
  return solved;
}

void solveFor(const SolvedChain& solved, const long double* b, long double* x) {
  const int32_t n = solved.states;
  const std::vector<long double>& r = solved.reduced;
  long double carried[kMaxChainStates];
  for (int32_t i = 0; i < n; ++i) carried[i] = solved.sure[i] ? b[i] : 0.0L;
  for (int32_t k = 0; k < n; ++k) {
    if (!solved.sure[k]) continue;
    for (int32_t i = k + 1; i < n; ++i) {
      const long double into = r[static_cast<std::size_t>(i * n + k)];
      if (into != 0.0L) carried[i] += into / solved.pivot[k] * carried[k];
    }
  }
  for (int32_t k = n - 1; k >= 0; --k) {
    if (!solved.sure[k]) {
      x[k] = kInfinity;
      continue;
    }
    long double sum = carried[k];
    for (int32_t j = k + 1; j < n; ++j) {
      const long double into = r[static_cast<std::size_t>(k * n + j)];
      if (into != 0.0L) sum += into * x[j];
    }
    x[k] = sum / solved.pivot[k];
  }
}

void rewardMoments(const ChainMoves& chain, const SolvedChain& solved, const long double* reward,
                   long double* mean, long double* variance) {
  long double b[kMaxChainStates] = {};
  for (int32_t m = 0; m < chain.count; ++m)
    b[chain.moves[m].from] += chain.moves[m].chance * reward[m];
  solveFor(solved, b, mean);
  rewardCovariance(chain, solved, reward, mean, reward, mean, variance);
}

void rewardCovariance(const ChainMoves& chain, const SolvedChain& solved, const long double* a,
                      const long double* meanA, const long double* b, const long double* meanB,
                      long double* covariance) {
  long double spread[kMaxChainStates] = {};
  for (int32_t m = 0; m < chain.count; ++m) {
    const ChainMove& move = chain.moves[m];
    if (!solved.sure[move.from]) continue;
    const bool leaves = move.to == kLeaves;
    const long double deviationA = a[m] + (leaves ? 0.0L : meanA[move.to]) - meanA[move.from];
    const long double deviationB = b[m] + (leaves ? 0.0L : meanB[move.to]) - meanB[move.from];
    spread[move.from] += move.chance * deviationA * deviationB;
  }
  solveFor(solved, spread, covariance);
}

}  // namespace enhance
