#include "simulator/analysis/machine_chain.h"

namespace enhance {

MachineChain chainFor(int32_t target) {
  // Both outcomes of each attempt, then sorted into destination order.
  ChainStep all[2 * kLevelCount];
  int32_t count = 0;
  for (int32_t level = 0; level < kLevelCount; ++level) {
    const LevelRule& rule = kLevelRules[level];
    if (rule.successChance > 0.0)
      all[count++] = {level, level + 1 == target ? kReached : level + 1, rule.successChance,
                      rule.cokePerAttempt, 0};
    if (rule.successChance < 1.0)
      all[count++] = {level, rule.levelAfterFailure, 1.0 - rule.successChance, rule.cokePerAttempt,
                      rule.failureLosesPiece ? 1 : 0};
  }
  MachineChain chain{};
  for (int32_t state = 0; state < kChainStates; ++state) {
    chain.firstInto[state] = chain.stepCount;
    for (int32_t i = 0; i < count; ++i)
      if (all[i].to == state) chain.steps[chain.stepCount++] = all[i];
  }
  chain.firstInto[kChainStates] = chain.stepCount;
  return chain;
}

long double exactChance(const ChainStep& step) {
  const long double success = kLevelRules[step.from].successChance;
  // A success is the one step that goes up; 1 - p is exact in a 64-bit significand for every
  // p of the table.
  return step.to == kReached || step.to == step.from + 1 ? success : 1.0L - success;
}

}  // namespace enhance
