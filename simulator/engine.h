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

// Runs every set of a pass (floor(repetitions) of them) and tallies the successful ones
// as the parameters ask.
void runSimulation(const SimulationParameters& parameters, PassResults& results);

}  // namespace enhance
