#include "simulator/engine/internal/outcome_walk.h"

#include "simulator/rules/attempt_outcomes.h"

namespace enhance::internal {

TalliedSet walkOutcomes(RandomGenerator& g, const TrialLoopTables& loop) {
  const FourfoldRules& rules = loop.rules;
  const Machine& machine = loop.machine;
  const int32_t target = loop.parameters.targetLevel;
  const int32_t limit = loop.parameters.attemptsPerSet;
  int32_t level = loop.parameters.initialLevel;
  int32_t coke = 0;
  int32_t pieces = 1;
  for (int32_t n = 1; n <= limit; ++n) {
    const uint64_t m = nextBits53(g);
    coke += machine.levels[level].cokePerAttempt;
    if (m < rules.thresholds[level]) {
      if (++level == target) {
        if (!loop.countsCosts) return {true, n, 0, 1};
        return {true, n, coke, pieces};
      }
    } else if (m < rules.destroyBelow[level]) {
      ++pieces;
      level = machine.replacementLevel;
    } else {
      pieces += failureLosesPieceAt(machine.levels[level]);
      level = rules.levelAfterFailure[level];
    }
  }
  return {false, limit, 0, 1};
}

}  // namespace enhance::internal
