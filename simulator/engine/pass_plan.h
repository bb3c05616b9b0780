// How a pass is to run, decided above the engine (which knows no exact figures) and handed to it
// as plain data.
#pragma once

#include "simulator/rules/simulation_parameters.h"

namespace enhance {

struct PassPlan {
  int threads;  // 1 or fewer: on the calling thread alone
  // The exact chance that one set reaches the target. Read only where
  // passReadsSetSuccessChance(parameters): elsewhere any value will do.
  double setSuccessChance;
};

// Whether the trial loop's choice of form depends on the set's success chance (long sets with
// costs counted): the only passes whose plan needs the chance worked out.
bool passReadsSetSuccessChance(const SimulationParameters& parameters);

}  // namespace enhance
