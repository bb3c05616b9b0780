#include "simulator/engine/internal/state_walk.h"

#include "simulator/engine/internal/fourfold_rules.h"

namespace enhance::internal {

void prepareStateWalk(StateWalkTable& table, const Machine& machine) {
  const MachineStates machineStatesFound = machineStates(machine);
  table.count = static_cast<int32_t>(machineStatesFound.states.size());
  for (int32_t s = 0; s < table.count; ++s) {
    const MachineState& state = machineStatesFound.states[static_cast<size_t>(s)];
    const DrawThresholds thresholds = drawThresholdsOf(state.outcomes);
    WalkState& walk = table.states[s];
    // An outcome of no chance is never drawn: it stays where it is.
    const auto index = [](int32_t i) { return static_cast<int16_t>(i); };
    walk = {thresholds.successBelow, thresholds.destroyBelow,
            machine.levels[state.level].cokePerAttempt, index(state.level + 1), index(s),
            index(s), 0};
    for (int32_t i = 0; i < state.outcomes.count; ++i) {
      const AttemptOutcome& outcome = state.outcomes.outcomes[i];
      if (outcome.kind == Outcome::kDestroyed) walk.afterDestroy = index(state.toState[i]);
      if (outcome.kind != Outcome::kFailure) continue;
      walk.afterFailure = index(state.toState[i]);
      walk.failureLosesPiece = outcome.losesPiece;
    }
  }
}

TalliedSet walkStates(RandomGenerator& g, const StateWalkTable& table,
                      const SimulationParameters& parameters, bool countsCosts) {
  const int32_t target = parameters.targetLevel;
  const int32_t limit = parameters.attemptsPerSet;
  if (table.count == 0) return {false, limit, 0, 1};
  int32_t state = parameters.initialLevel;
  int32_t coke = 0;
  int32_t pieces = 1;
  for (int32_t n = 1; n <= limit; ++n) {
    const uint64_t m = nextBits53(g);
    const WalkState& at = table.states[state];
    coke += at.coke;
    if (m < at.successBelow) {
      if (at.successLevel == target) {
        if (!countsCosts) return {true, n, 0, 1};
        return {true, n, coke, pieces};
      }
      state = at.successLevel;
    } else if (m < at.destroyBelow) {
      ++pieces;
      state = at.afterDestroy;
    } else {
      pieces += at.failureLosesPiece;
      state = at.afterFailure;
    }
  }
  return {false, limit, 0, 1};
}

}  // namespace enhance::internal
