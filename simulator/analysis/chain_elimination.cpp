#include "simulator/analysis/chain_elimination.h"

namespace enhance {

EliminatedChain eliminate(const TransientChain& chain) {
  EliminatedChain e{};
  const int32_t n = chain.states;
  e.states = n;
  long double exit[kTransientStates];
  for (int32_t i = 0; i < n; ++i) {
    exit[i] = chain.exit[i];
    for (int32_t j = 0; j < n; ++j) e.reduced[i][j] = chain.within[i][j];
  }
  // Censoring state k out of the chain: a visit to k is replaced by where k leads next.
  for (int32_t k = 0; k < n; ++k) {
    long double leave = exit[k];
    for (int32_t j = k + 1; j < n; ++j) leave += e.reduced[k][j];
    e.pivot[k] = leave;
    for (int32_t i = k + 1; i < n; ++i) {
      const long double into = e.reduced[i][k];
      if (into == 0.0L) continue;
      const long double share = into / leave;
      for (int32_t j = k + 1; j < n; ++j) e.reduced[i][j] += share * e.reduced[k][j];
      exit[i] += share * exit[k];
    }
  }
  return e;
}

void solveNonNegative(const EliminatedChain& e, const long double* b, long double* x) {
  const int32_t n = e.states;
  long double carried[kTransientStates];
  for (int32_t i = 0; i < n; ++i) carried[i] = b[i];
  for (int32_t k = 0; k < n; ++k)
    for (int32_t i = k + 1; i < n; ++i)
      if (e.reduced[i][k] != 0.0L) carried[i] += e.reduced[i][k] / e.pivot[k] * carried[k];
  for (int32_t k = n - 1; k >= 0; --k) {
    long double sum = carried[k];
    for (int32_t j = k + 1; j < n; ++j) sum += e.reduced[k][j] * x[j];
    x[k] = sum / e.pivot[k];
  }
}

}  // namespace enhance
