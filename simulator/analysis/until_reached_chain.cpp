#include "simulator/analysis/until_reached_chain.h"

#include "simulator/rules/attempt_outcomes.h"

namespace enhance {

UntilReachedChain untilReachedChain(const Machine& machine, int32_t target) {
  UntilReachedChain k{};
  k.chain.states = target;
  for (int32_t level = 0; level < target; ++level) {
    const long double coke = machine.levels[level].cokePerAttempt;
    const AttemptOutcomes o = attemptOutcomes(machine, level);
    for (int32_t i = 0; i < o.count; ++i) {
      const AttemptOutcome& out = o.outcomes[i];
      const int32_t m = k.chain.count++;
      const bool lands = out.kind == Outcome::kSuccess && out.to == target;
      k.chain.moves[m] = {level, lands ? kLeaves : out.to, out.chance};
      k.coke[m] = coke;
      k.lost[m] = out.losesPiece ? 1.0L : 0.0L;
      k.protection[m] = out.usesProtection ? 1.0L : 0.0L;
    }
  }
  return k;
}

}  // namespace enhance
