// One pass as the player starts it, the same from the dialogue and the command line: so that
// `--seed t` repeats a dialogue pass seeded with t, set for set.
#pragma once

#include <cstdint>

#include "random/sfmt.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/pass_environment.h"
#include "simulator/engine/pass_plan.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

// The start every seeded pass shares, run whole or in slices: empties `results`, seeds `g` with
// `seed` and plans the pass of the machine on `threads` threads.
PassPlan startSeededPass(RandomGenerator& g, const Machine& machine, uint32_t seed,
                         const SimulationParameters& parameters, int threads, PassResults& results);

// Starts the pass (on `threadsChosen` threads when above 0, else on as many as it gains from) and
// runs it.
void runSeededPass(RandomGenerator& g, const Machine& machine, uint32_t seed,
                   const SimulationParameters& parameters, int threadsChosen, PassResults& results,
                   PassScratch& scratch, PassEnvironment& environment);

}  // namespace enhance
