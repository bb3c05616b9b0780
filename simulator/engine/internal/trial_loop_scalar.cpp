// The trial loop one attempt after another: the form for every CPU, and the one that keeps the
// level trace. The sets are runSet's; the costs are read from the trace.
#include "random/sfmt.h"
#include "simulator/engine/consumption_tally.h"
#include "simulator/engine/internal/state_walk.h"
#include "simulator/engine/internal/trial_loop_forms.h"
#include "simulator/engine/run_set.h"

namespace enhance {
namespace internal {

TalliedSet talliedSetScalar(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace) {
  if (loop.outcomesBeyondLevels)
    return walkStates(g, loop.walk, loop.parameters, loop.countsCosts);
  const SetOutcome outcome = runSet(g, loop.rules, loop.parameters, trace);
  if (!outcome.reachedTarget || !loop.countsCosts)
    return {outcome.reachedTarget, outcome.attempts, 0, 1};
  return {true, outcome.attempts, cokeForSet(loop.machine, trace, outcome.attempts),
          equipmentForSet(loop.machine, trace, outcome.attempts)};
}

int32_t talliedSetsScalar(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                          TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  int64_t attempts = 0;
  int32_t count = 0;
  while (count < maxSets) {
    sets[count] = talliedSetScalar(g, loop, trace);
    attempts += sets[count++].attempts;
    if (attempts >= attemptBudget) break;
  }
  return count;
}

}  // namespace internal
}  // namespace enhance
