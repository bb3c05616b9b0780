// A pass split over several threads with results identical to one thread: every set, every
// tally and every progress call come out as if the sets had run one after another on one
// generator stream.
#pragma once

#include <cstdint>

#include "random/sfmt.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/pass_environment.h"

namespace enhance {

// More threads than this gain nothing on any machine a player has, and each holds a few chunks of
// sets in memory.
inline constexpr int kMaxThreads = 256;

// The threads a pass should use when the player did not say: the cores this process may run
// on, for a pass whose expected attempts (from the exact figures) are enough to gain from them;
// 1 for shorter passes and for an environment that watches the sets closely (tens of progress
// calls a chunk, as tests and the fuzzer do to stop a pass after a few sets): the calls come as
// chunks are merged, so threads would delay them.
int defaultPassThreads(const SimulationParameters& parameters, const PassEnvironment& environment);

// Runs the pass as runSimulation does, with `threads` worker threads (1 or fewer: on this
// thread alone), each taking chunks of `chunkWords` words of the stream (0: the standard
// chunk, whose jump is built in). Leaves g where runSimulation would.
void runSimulationOnThreads(RandomGenerator& g, const SimulationParameters& parameters,
                            PassResults& results, PassScratch& scratch,
                            PassEnvironment* environment, int threads, uint64_t chunkWords = 0);

}  // namespace enhance
