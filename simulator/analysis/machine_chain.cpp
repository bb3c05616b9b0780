#include "simulator/analysis/machine_chain.h"

namespace enhance {

MachineChain chainFor(const Machine& machine, int32_t target) {
  MachineChain chain{};
  chain.levels = machine.top + 1;
  chain.reached = chain.levels;
  // Both outcomes of each attempt, then sorted into destination order.
  ChainStep all[kMaxChainSteps];
  int32_t count = 0;
  for (int32_t level = 0; level < chain.levels; ++level) {
    const LevelRule& rule = machine.levels[level];
    const long double success = rule.successChance;
    if (rule.successChance > 0.0)
      all[count++] = {level,
                      level + 1 == target ? chain.reached : level + 1,
                      rule.successChance,
                      rule.cokePerAttempt,
                      0,
                      success};
    if (rule.successChance < 1.0)
      all[count++] = {level,
                      rule.levelAfterFailure,
                      1.0 - rule.successChance,
                      rule.cokePerAttempt,
                      rule.failureLosesPiece ? 1 : 0,
                      1.0L - success};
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
