#include "simulator/engine/engine.h"

#include <cmath>
#include <new>
#include <type_traits>

#include "simulator/engine/trial_loop.h"
#include "simulator/platform/platform.h"
#include "simulator/rules/machine_rules.h"

namespace enhance {

void resetPassResults(PassResults& results) {
  results.successfulSets = 0.0;
  resetCokeTally(results.coke);
  resetEquipmentTally(results.equipment);
}

PassResultsHolder newPassResults() {
  // Fresh anonymous pages are zero and page-aligned (the trial loop's tables need 64 bytes); the
  // plain record is created in them.
  static_assert(std::is_trivially_default_constructible_v<PassResults> &&
                std::is_trivially_destructible_v<PassResults> && alignof(PassResults) <= 4096);
  void* memory = platform::allocateZeroedPages(sizeof(PassResults));
  if (!memory) throw std::bad_alloc();
  return PassResultsHolder(static_cast<PassResults*>(memory));
}

void FreePassResults::operator()(PassResults* results) const {
  platform::freeZeroedPages(results, sizeof(PassResults));
}

void runSimulation(RandomGenerator& g, const SimulationParameters& parameters, PassResults& results,
                   PassScratch& scratch, PassEnvironment* environment) {
  const int64_t attemptsPerCall = environment ? environment->attemptsPerProgressCall() : INT64_MAX;
  if (environment) environment->passStarted(std::floor(parameters.repetitions));
  prepareTrialLoopTables(scratch.tables, parameters);
  int64_t attemptsSinceCall = 0;
  // Sets run in batches that end where a progress call is due, so that the environment sees the
  // same sets and can stop the pass after the same one as with one call a set.
  constexpr int32_t kSetsPerBatch = 256;
  TalliedSet outcomes[kSetsPerBatch];
  double set = 1.0;
  bool stopped = false;
  while (set <= parameters.repetitions && !stopped) {
    const double setsLeft = std::floor(parameters.repetitions - set) + 1.0;
    const int32_t batch = setsLeft < kSetsPerBatch ? static_cast<int32_t>(setsLeft) : kSetsPerBatch;
    const int32_t ran = runTalliedSets(g, scratch.tables, scratch.trace, outcomes, batch,
                                       attemptsPerCall - attemptsSinceCall);
    for (int32_t k = 0; k < ran; ++k, set += 1.0) {
      const TalliedSet& outcome = outcomes[k];
      if (outcome.reachedTarget)
        countSuccessfulSet(results, parameters, outcome.coke, outcome.pieces);
      if ((attemptsSinceCall += outcome.attempts) >= attemptsPerCall) {
        attemptsSinceCall = 0;
        if (!environment->passProgress(set)) stopped = true;
      }
    }
  }
  if (environment) environment->passFinished();
}

}  // namespace enhance
