// The chain of a player who keeps trying a machine until the target: one state per level below
// the target, two moves per attempt (a success up, a failure to the level after failure, the
// piece lost or not). A lost piece's replacement starts where the failure leads.
#pragma once

#include <cstdint>

#include "simulator/analysis/absorbing_chain.h"
#include "simulator/rules/machine.h"

namespace enhance {

struct UntilReachedChain {
  ChainMoves chain;
  long double coke[kMaxChainMoves];  // the attempt's price in coke
  long double lost[kMaxChainMoves];  // 1 when the move loses the piece
};

// 0 < target <= machine.top.
UntilReachedChain untilReachedChain(const Machine& machine, int32_t target);

// The chance of a failure at `level`, as exactly 1 - p: the double 1.0 - p would round it.
inline long double failureChance(const Machine& machine, int32_t level) {
  return 1.0L - static_cast<long double>(machine.levels[level].successChance);
}

}  // namespace enhance
