#include "simulator/analysis/machine_chain.h"

#include <cstddef>

#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine_states.h"

namespace enhance {

MachineChain chainFor(const Machine& machine, int32_t target) {
  const MachineStates m = machineStates(machine);
  MachineChain chain{};
  chain.levels = machine.top + 1;
  chain.states = static_cast<int32_t>(m.states.size());
  chain.reached = chain.states;
  const auto slots = static_cast<std::size_t>(chain.reached) + 1;
  // Every outcome of each attempt, then sorted into destination order (a counting sort, stable,
  // so each destination's steps keep their sources' order).
  std::vector<ChainStep> all;
  for (int32_t s = 0; s < chain.states; ++s) {
    const MachineState& state = m.states[static_cast<std::size_t>(s)];
    const AttemptOutcomes& o = state.outcomes;
    for (int32_t i = 0; i < o.count; ++i) {
      const AttemptOutcome& out = o.outcomes[i];
      const bool lands = out.kind == Outcome::kSuccess && out.to == target;
      all.push_back({s, lands ? chain.reached : state.toState[i], out.rounded,
                     machine.levels[state.level].cokePerAttempt, out.losesPiece ? 1 : 0,
                     out.chance, out.usesProtection ? 1 : 0});
    }
  }
  chain.stepCount = static_cast<int32_t>(all.size());
  chain.firstInto.assign(slots + 1, 0);
  for (const ChainStep& step : all) ++chain.firstInto[static_cast<std::size_t>(step.to) + 1];
  for (std::size_t s = 1; s <= slots; ++s) chain.firstInto[s] += chain.firstInto[s - 1];
  chain.steps.resize(all.size());
  std::vector<int32_t> next(chain.firstInto.begin(), chain.firstInto.end() - 1);
  for (const ChainStep& step : all)
    chain.steps[static_cast<std::size_t>(next[static_cast<std::size_t>(step.to)]++)] = step;
  // Backwards from `reached`, through the steps into each state newly found.
  chain.reachable.assign(slots, 0);
  chain.reachable[static_cast<std::size_t>(chain.reached)] = 1;
  std::vector<int32_t> found = {chain.reached};
  while (!found.empty()) {
    const auto to = static_cast<std::size_t>(found.back());
    found.pop_back();
    for (int32_t i = chain.firstInto[to]; i < chain.firstInto[to + 1]; ++i) {
      const int32_t from = chain.steps[static_cast<std::size_t>(i)].from;
      if (chain.reachable[static_cast<std::size_t>(from)]) continue;
      chain.reachable[static_cast<std::size_t>(from)] = 1;
      found.push_back(from);
    }
  }
  return chain;
}

}  // namespace enhance
