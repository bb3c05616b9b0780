#include "simulator/analysis/machine_chain.h"

#include "simulator/rules/attempt_outcomes.h"

namespace enhance {

MachineChain chainFor(const Machine& machine, int32_t target) {
  MachineChain chain{};
  chain.levels = machine.top + 1;
  chain.reached = chain.levels;
  // Every outcome of each attempt, then sorted into destination order.
  ChainStep all[kMaxChainSteps];
  int32_t count = 0;
  for (int32_t level = 0; level < chain.levels; ++level) {
    const AttemptOutcomes o = attemptOutcomes(machine, level);
    for (int32_t i = 0; i < o.count; ++i) {
      const AttemptOutcome& out = o.outcomes[i];
      const bool lands = out.kind == Outcome::kSuccess && out.to == target;
      all[count++] = {level,
                      lands ? chain.reached : out.to,
                      out.rounded,
                      machine.levels[level].cokePerAttempt,
                      out.losesPiece ? 1 : 0,
                      out.chance,
                      out.usesProtection ? 1 : 0};
    }
  }
  for (int32_t state = 0; state <= chain.reached; ++state) {
    chain.firstInto[state] = chain.stepCount;
    for (int32_t i = 0; i < count; ++i)
      if (all[i].to == state) chain.steps[chain.stepCount++] = all[i];
  }
  chain.firstInto[chain.reached + 1] = chain.stepCount;
  chain.reachable[chain.reached] = true;
  for (bool grew = true; grew;) {
    grew = false;
    for (int32_t i = 0; i < count; ++i)
      if (chain.reachable[all[i].to] && !chain.reachable[all[i].from])
        chain.reachable[all[i].from] = grew = true;
  }
  return chain;
}

}  // namespace enhance
