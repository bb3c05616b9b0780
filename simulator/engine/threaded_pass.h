// A pass split over several threads with results identical to one thread: every set, every
// tally and every progress call come out as if the sets had run one after another on one
// generator stream.
#pragma once

#include <cstdint>

#include "random/sfmt.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/pass_environment.h"
#include "simulator/engine/pass_plan.h"

namespace enhance {

// Runs the pass as runSimulation does, with the plan's threads as workers (1 or fewer: on this
// thread alone), each taking chunks of `chunkWords` words of the stream (0: the standard
// chunk, whose jump is built in). Leaves g where runSimulation would.
void runSimulationOnThreads(RandomGenerator& g, const Machine& machine,
                            const SimulationParameters& parameters, const PassPlan& plan,
                            PassResults& results, PassScratch& scratch,
                            PassEnvironment* environment, uint64_t chunkWords = 0);

}  // namespace enhance
