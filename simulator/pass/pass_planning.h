// How a pass is to run, worked out from its exact figures: the threads it gains from, and the
// chance the trial loop chooses its form by.
#pragma once

#include "simulator/engine/pass_environment.h"
#include "simulator/engine/pass_plan.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

// The threads a pass should use when the player did not say: the cores this process may run
// on, for a pass whose expected attempts (from the exact figures) are enough to gain from them;
// 1 for shorter passes and for an environment that watches the sets closely (tens of progress
// calls a chunk, as tests and the fuzzer do to stop a pass after a few sets): the calls come as
// chunks are merged, so threads would delay them.
int defaultPassThreads(const Machine& machine, const SimulationParameters& parameters,
                       const PassEnvironment& environment);

// The plan of a pass on `threads` threads, with the set's exact success chance where the trial
// loop reads it (some 14 products of small matrices for 10000 attempts).
PassPlan planPass(const Machine& machine, const SimulationParameters& parameters, int threads);

}  // namespace enhance
