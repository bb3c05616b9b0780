#include "simulator/analysis/until_reached_chain.h"

#include <cstddef>

#include "simulator/rules/attempt_outcomes.h"

namespace enhance {

UntilReachedChain untilReachedChain(const Machine& machine, int32_t target) {
  UntilReachedChain k{};
  k.states = machineStates(machine);
  k.chain.states = static_cast<int32_t>(k.states.states.size());
  k.chain.firstEliminatedEarly = k.states.levels;
  for (int32_t from = 0; from < k.chain.states; ++from) {
    const MachineState& state = k.states.states[static_cast<std::size_t>(from)];
    const long double coke = machine.levels[state.level].cokePerAttempt;
    const AttemptOutcomes& o = state.outcomes;
    for (int32_t i = 0; i < o.count; ++i) {
      const AttemptOutcome& out = o.outcomes[i];
      const bool lands = out.kind == Outcome::kSuccess && out.to == target;
      k.chain.moves.push_back({from, lands ? kLeaves : state.toState[i], out.chance});
      k.coke.push_back(coke);
      k.lost.push_back(out.losesPiece ? 1.0L : 0.0L);
      k.protection.push_back(out.usesProtection ? 1.0L : 0.0L);
    }
  }
  return k;
}

}  // namespace enhance
