// A seeded pass run a slice at a time on one thread, as the page's worker runs one so that it
// can show its progress and stop between two slices. The slices add up to the pass the command
// line runs with the same seed.
#pragma once

#include <cstdint>
#include <memory>

#include "random/sfmt.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/pass_plan.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

struct SlicedPass {
  Machine machine;
  SimulationParameters parameters;
  PassPlan plan;
  uint32_t seed;
  double setsDone;
  PassResultsHolder results;  // allocated by the first start, kept for the next pass
  std::unique_ptr<PassScratch> scratch;
};

// Starts the pass as startSeededPass does, on one thread; no set is run yet.
void startSlicedPass(SlicedPass& pass, RandomGenerator& g, const Machine& machine, uint32_t seed,
                     const SimulationParameters& parameters);

// Runs the pass's next sets on `g`, stopping after the one with which they reach
// `attemptBudget` attempts or at the end of the pass; returns the sets done so far. Each set
// takes the draws it would take in one unbroken pass.
double runPassSlice(SlicedPass& pass, RandomGenerator& g, int64_t attemptBudget);

}  // namespace enhance
