// One set of the machine, attempt by attempt, with its level trace: the set of the scalar trial
// loop (simulator/engine/trial_loop.h). The composed-map forms take the same draws by another
// route; the differential tests hold every form to a plain loop written from the machine.
#pragma once

#include <cstdint>

#include "random/sfmt.h"
#include "simulator/engine/internal/fourfold_rules.h"
#include "simulator/engine/level_trace.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

// One attempt on the machine from `level` with one draw of g; returns the next level.
int32_t applyAttempt(RandomGenerator& g, const Machine& machine, int32_t level);

struct SetOutcome {
  bool reachedTarget;
  int32_t attempts;
};

// Runs one set of the machine whose rules are `rules` into `trace`, one attempt after another. Only
// a successful attempt that lands on the target counts. runSimulation takes the same draws for each
// set, in the fastest form of simulator/engine/trial_loop.h, which keeps no trace where it need
// not.
SetOutcome runSet(RandomGenerator& g, const FourfoldRules& rules,
                  const SimulationParameters& parameters, LevelTrace& trace);

}  // namespace enhance
