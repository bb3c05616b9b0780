#include "simulator/pass/seeded_pass.h"

#include "simulator/engine/threaded_pass.h"
#include "simulator/pass/pass_planning.h"

namespace enhance {

PassPlan startSeededPass(RandomGenerator& g, const Machine& /*machine*/, uint32_t seed,
                         const SimulationParameters& parameters, int threads,
                         PassResults& results) {
  resetPassResults(results);
  seedWithInteger(g, seed);
  // The plan's chance is the design machine's until the exact figures take a machine; it only
  // chooses how the composed-map loop counts costs, never a result.
  return planPass(parameters, threads);
}

void runSeededPass(RandomGenerator& g, const Machine& machine, uint32_t seed,
                   const SimulationParameters& parameters, int threadsChosen, PassResults& results,
                   PassScratch& scratch, PassEnvironment& environment) {
  const int threads =
      threadsChosen > 0 ? threadsChosen : defaultPassThreads(parameters, environment);
  const PassPlan plan = startSeededPass(g, machine, seed, parameters, threads, results);
  runSimulationOnThreads(g, machine, parameters, plan, results, scratch, &environment);
}

}  // namespace enhance
