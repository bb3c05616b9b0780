#include "simulator/pass/seeded_pass.h"

#include "simulator/engine/threaded_pass.h"
#include "simulator/pass/pass_planning.h"

namespace enhance {

PassPlan startSeededPass(RandomGenerator& g, const Machine& machine, uint32_t seed,
                         const SimulationParameters& parameters, int threads,
                         PassResults& results) {
  resetPassResults(results);
  seedWithInteger(g, seed);
  return planPass(machine, parameters, threads);
}

void runSeededPass(RandomGenerator& g, const Machine& machine, uint32_t seed,
                   const SimulationParameters& parameters, int threadsChosen, PassResults& results,
                   PassScratch& scratch, PassEnvironment& environment) {
  const int threads =
      threadsChosen > 0 ? threadsChosen : defaultPassThreads(machine, parameters, environment);
  const PassPlan plan = startSeededPass(g, machine, seed, parameters, threads, results);
  runSimulationOnThreads(g, machine, parameters, plan, results, scratch, &environment);
}

}  // namespace enhance
