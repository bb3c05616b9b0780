// The enhancement machine and the Monte Carlo loop around it.
#pragma once

#include <cstdint>
#include <memory>

#include "random/sfmt.h"
#include "simulator/engine/consumption_tally.h"
#include "simulator/engine/internal/level_maps.h"
#include "simulator/engine/level_trace.h"
#include "simulator/engine/pass_environment.h"
#include "simulator/engine/pass_plan.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

// Everything one pass produces; reset at the start of every pass, never reallocated.
struct PassResults {
  double successfulSets;
  ConsumptionTally coke;
  ConsumptionTally equipment;
};

// What a pass works in and leaves nothing of worth in: the last set's levels and the trial
// loop's tables for the pass's machine and parameters. Allocated once per run, like the results,
// and value-initialized (zeroed).
struct PassScratch {
  LevelTrace trace;
  internal::TrialLoopTables tables;
};

void resetPassResults(PassResults& results);

// Counts a set that reached the target in the pass's results, with the tallies asked for.
inline void countSuccessfulSet(PassResults& results, const SimulationParameters& parameters,
                               int32_t coke, int32_t pieces) {
  results.successfulSets += 1.0;
  if (parameters.countCoke == 1) addToTally(results.coke, coke);
  if (parameters.countEquipment == 1) addToTally(results.equipment, pieces);
}

// A zeroed PassResults whose pages the system hands out as they are first touched: a pass
// touches the tally entries it uses, not all four megabytes of both tallies (page faults cost
// more than the pass's other setup together).
struct FreePassResults {
  void operator()(PassResults* results) const;
};
using PassResultsHolder = std::unique_ptr<PassResults, FreePassResults>;
PassResultsHolder newPassResults();

// Runs every set of a pass (floor(repetitions) of them) of the machine on this thread, whatever
// the plan's threads, and tallies the successful ones as the parameters ask. `environment`, if
// given, hears of the pass's progress and may end it early.
void runSimulation(RandomGenerator& g, const Machine& machine,
                   const SimulationParameters& parameters, const PassPlan& plan,
                   PassResults& results, PassScratch& scratch,
                   PassEnvironment* environment = nullptr);

}  // namespace enhance
