// The sets of a machine whose outcomes the level alone does not tell (a destroy chance beside a
// failure, protection in use, counters), walked over the machine's states with one draw an
// attempt, the costs counted on the way: the level-trace forms read costs back from the levels,
// which cannot tell a destruction from a failure to the same level, nor one count of failures
// from another.
#pragma once

#include <cstdint>

#include "random/sfmt.h"
#include "simulator/engine/internal/tallied_set.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/machine_states.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance::internal {

// One state as the walk reads it, in half a cache line. A draw below successBelow succeeds,
// below destroyBelow destroys the piece (a destroy chance), and fails from there up. A success
// always lands on a level with no counts, the state numbered by that level.
struct alignas(32) WalkState {
  uint64_t successBelow;
  uint64_t destroyBelow;
  int32_t coke;
  int16_t successLevel;  // the set ends there when it is the target
  int16_t afterDestroy;
  int16_t afterFailure;
  uint8_t failureLosesPiece;
};
static_assert(sizeof(WalkState) == 32 && kMaxMachineStates < 32768);

// Built before a pass's first set, in fixed arrays: the pass itself allocates nothing. States
// 0..top are the levels with no counts, so a set starts at the state numbered by its level.
struct StateWalkTable {
  int32_t count;  // 0: the machine has more than kMaxMachineStates states, which its check refuses
  WalkState states[kMaxMachineStates];
};

void prepareStateWalk(StateWalkTable& table, const Machine& machine);

// One set. Without costs counted, its coke is 0 and its pieces 1, as the other forms give.
TalliedSet walkStates(RandomGenerator& g, const StateWalkTable& table,
                      const SimulationParameters& parameters, bool countsCosts);

}  // namespace enhance::internal
