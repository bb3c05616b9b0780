// The enhancement machine and the Monte Carlo loop around it.
#pragma once

#include <cstdint>
#include <memory>

#include "random/sfmt.h"
#include "simulator/consumption_tally.h"
#include "simulator/internal/level_maps.h"
#include "simulator/parameters.h"
#include "simulator/pass_environment.h"

namespace enhance {

// Everything one pass produces; reset at the start of every pass, never reallocated.
struct PassResults {
  double successfulSets;
  LevelTrace trace;
  ConsumptionTally coke;
  ConsumptionTally equipment;
  internal::TrialLoop loop;  // the trial loop's tables for the pass's parameters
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

// One attempt from `level` with one draw of g; returns the next level.
int32_t applyAttempt(RandomGenerator& g, int32_t level);

struct SetOutcome {
  bool reachedTarget;
  int32_t attempts;
};

// Runs one set into `trace`, one attempt after another. Only a successful attempt that lands on
// the target counts. runSimulation takes the same draws for each set, in the fastest form of
// simulator/trial_loop.h, which keeps no trace where it need not.
SetOutcome runSet(RandomGenerator& g, const SimulationParameters& parameters, LevelTrace& trace);

// Runs every set of a pass (floor(repetitions) of them) and tallies the successful ones as the
// parameters ask. `environment`, if given, hears of the pass's progress and may end it early.
void runSimulation(RandomGenerator& g, const SimulationParameters& parameters, PassResults& results,
                   PassEnvironment* environment = nullptr);

}  // namespace enhance
