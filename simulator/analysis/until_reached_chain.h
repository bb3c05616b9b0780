// The chain of a player who keeps trying a machine until the target: one state per level below
// the target, a move per outcome of an attempt (a success up, a failure to the level after
// failure, the piece lost or not, a destruction). A lost piece's replacement starts where the
// move leads.
#pragma once

#include <cstdint>

#include "simulator/analysis/absorbing_chain.h"
#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine.h"

namespace enhance {

struct UntilReachedChain {
  ChainMoves chain;
  long double coke[kMaxChainMoves];  // the attempt's price in coke
  long double lost[kMaxChainMoves];  // 1 when the move loses the piece
  long double protection[kMaxChainMoves];  // 1 when the move spends a protection item
};

// 0 < target <= machine.top.
UntilReachedChain untilReachedChain(const Machine& machine, int32_t target);

// The chance of a failure at `level`, as exactly 1 - p - d: the double would round it.
inline long double failureChance(const Machine& machine, int32_t level) {
  const LevelRule& rule = machine.levels[level];
  return 1.0L - static_cast<long double>(rule.successChance) -
         static_cast<long double>(destroyChanceAt(rule));
}

}  // namespace enhance
