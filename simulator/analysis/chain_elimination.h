// Solves (I - Q) x = b for a chain whose transient states leave with chances Q among themselves
// and `exit` out of them, with b >= 0, without one subtraction: the elimination takes each
// pivot as the sum of the chances of leaving the state rather than as 1 - Q[k][k] (Grassmann,
// Taksar and Heyman). Every figure then keeps a relative error of a few roundings however slowly
// the chain is absorbed, which 1 - Q[k][k] would not (it is 1 - 0.99999... for a long climb).
#pragma once

#include <cstdint>

#include "simulator/analysis/machine_chain.h"

namespace enhance {

// The levels of the largest machine; a chain uses the first `states` of them.
inline constexpr int32_t kTransientStates = kMaxMachineLevels;

struct TransientChain {
  int32_t states;
  long double within[kTransientStates][kTransientStates];  // chance i -> j in one step
  long double exit[kTransientStates];                      // chance i -> out of the chain
};

// The chain's elimination, ready for any number of right-hand sides.
struct EliminatedChain {
  int32_t states;
  // The chance i -> j once every state below both is censored out (watched only when the chain
  // is not in them); the diagonal is unused.
  long double reduced[kTransientStates][kTransientStates];
  long double pivot[kTransientStates];  // chance that k leads above k or out, at k's turn
};

EliminatedChain eliminate(const TransientChain& chain);

// x = (I - Q)^-1 b, for b >= 0.
void solveNonNegative(const EliminatedChain& e, const long double* b, long double* x);

}  // namespace enhance
