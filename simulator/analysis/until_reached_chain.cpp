#include "simulator/analysis/until_reached_chain.h"

namespace enhance {

UntilReachedChain untilReachedChain(const Machine& machine, int32_t target) {
  UntilReachedChain k{};
  k.chain.states = target;
  for (int32_t level = 0; level < target; ++level) {
    const LevelRule& rule = machine.levels[level];
    const long double coke = rule.cokePerAttempt;
    if (rule.successChance > 0.0) {
      const int32_t m = k.chain.count++;
      k.chain.moves[m] = {level, level + 1 == target ? kLeaves : level + 1,
                          static_cast<long double>(rule.successChance)};
      k.coke[m] = coke;
    }
    if (rule.successChance < 1.0) {
      const int32_t m = k.chain.count++;
      k.chain.moves[m] = {level, rule.levelAfterFailure, failureChance(machine, level)};
      k.coke[m] = coke;
      k.lost[m] = rule.failureLosesPiece ? 1.0L : 0.0L;
    }
  }
  return k;
}

}  // namespace enhance
