// The chain of a player who keeps trying a machine until the target: one state per machine state
// (its levels first, then its counter states: machine_states.h), a move per outcome of an attempt
// (a success up, a failure to the level after failure, the piece lost or not, a destruction). A
// success that lands on the target leaves the chain; a lost piece's replacement starts where the
// move leads, which may be above the target.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/analysis/absorbing_chain.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/machine_states.h"

namespace enhance {

struct UntilReachedChain {
  MachineStates states;
  ChainMoves chain;
  std::vector<long double> coke;        // by move: the attempt's price in coke
  std::vector<long double> lost;        // 1 when the move loses the piece
  std::vector<long double> protection;  // 1 when the move spends a protection item
};

// 0 < target <= machine.top.
UntilReachedChain untilReachedChain(const Machine& machine, int32_t target);

}  // namespace enhance
