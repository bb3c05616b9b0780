#include "simulator/engine/engine.h"

#include <new>
#include <type_traits>

#include "simulator/engine/pass_bookkeeping.h"
#include "simulator/engine/set_batches.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/platform/platform.h"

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

void runSimulation(RandomGenerator& g, const Machine& machine,
                   const SimulationParameters& parameters, const PassPlan& plan,
                   PassResults& results, PassScratch& scratch, PassEnvironment* environment) {
  PassBookkeeping bookkeeping(parameters, results, environment);
  bookkeeping.start();
  prepareTrialLoopTables(scratch.tables, machine, parameters, plan);
  // Sets run in batches that end where a progress call is due, so that the environment sees the
  // same sets and can stop the pass after the same one as with one call a set.
  runSetBatches(
      g, scratch,
      [&] {
        return NextBatch{bookkeeping.setsLeft(), bookkeeping.attemptsUntilProgressCall()};
      },
      [&](const TalliedSet& set) { bookkeeping.add(set); });
  bookkeeping.finish();
}

}  // namespace enhance
