// The enhancement machine and the Monte Carlo loop around it.
#pragma once

#include <cstdint>

#include "simulator/consumption_tally.h"
#include "simulator/parameters.h"

namespace enhance {

// Everything one pass produces; reset at the start of every pass, never reallocated.
struct PassResults {
  double successfulSets;
  LevelTrace trace;
  ConsumptionTally coke;
  ConsumptionTally equipment;
};

void resetPassResults(PassResults& results);

// One attempt from `level` with one draw of theGenerator; returns the next level. An attempt
// at +16 (no entry in the table) draws like any other and always fails.
int32_t applyAttempt(int32_t level);

struct SetOutcome {
  bool reachedTarget;
  int32_t attempts;
};

// Runs one set into `trace`. Only a successful attempt that lands on the target counts.
SetOutcome runSet(const SimulationParameters& parameters, LevelTrace& trace);

// Watches a long pass from outside the hot loop: called between sets, about every
// `attemptsPerTick` attempts, with the number of sets done so far. Returning false ends the
// pass early (the report then covers the sets run).
struct PassObserver {
  bool (*onTick)(void* context, double setsDone);
  void* context;
  int64_t attemptsPerTick;
};

// Runs every set of a pass (floor(repetitions) of them) and tallies the successful ones
// as the parameters ask. `observer` may be null.
void runSimulation(const SimulationParameters& parameters, PassResults& results,
                   const PassObserver* observer = nullptr);

}  // namespace enhance
