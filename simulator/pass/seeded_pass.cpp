#include "simulator/pass/seeded_pass.h"

#include "simulator/engine/threaded_pass.h"
#include "simulator/pass/pass_planning.h"

namespace enhance {

void runSeededPass(RandomGenerator& g, uint32_t seed, const SimulationParameters& parameters,
                   int threadsChosen, PassResults& results, PassScratch& scratch,
                   PassEnvironment& environment) {
  resetPassResults(results);
  seedWithInteger(g, seed);
  const int threads =
      threadsChosen > 0 ? threadsChosen : defaultPassThreads(parameters, environment);
  runSimulationOnThreads(g, parameters, planPass(parameters, threads), results, scratch,
                         &environment);
}

}  // namespace enhance
