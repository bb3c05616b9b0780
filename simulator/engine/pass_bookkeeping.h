// What a pass does with its sets as they come, in stream order, the same on one thread and on
// several: the tallies of the successful ones, the progress calls and an early stop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "simulator/engine/engine.h"
#include "simulator/engine/internal/tallied_set.h"
#include "simulator/engine/pass_environment.h"
#include "simulator/engine/tally_entries.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

class PassBookkeeping {
 public:
  PassBookkeeping(const SimulationParameters& parameters, PassResults& results,
                  PassEnvironment* environment);

  // Around the sets: the environment hears of both.
  void start();
  void finish();

  // Counts the next set of the pass; false once the pass is over.
  bool add(const internal::TalliedSet& set);

  // The next `sets` sets, whose tallies the caller adds in bulk (addTallies) or set by set
  // (tallyOnly): counts them with their attempts and makes the progress calls due among them.
  // Returns how many the pass takes: all, or the first ones up to its end (its last set, or the
  // one after which the environment stopped it).
  int64_t takeSets(const uint16_t* attempts, int64_t sets, int64_t totalAttempts);
  void addTallies(int64_t successfulSets, const TallyEntry* coke, size_t cokeValues,
                  const TallyEntry* pieces, size_t piecesValues);
  void tallyOnly(const internal::TalliedSet& set);

  // All floor(repetitions) sets are in, or the environment stopped the pass.
  bool over() const { return stopped_ || setsDone_ + 1.0 > parameters_.repetitions; }
  double setsDone() const { return setsDone_; }
  // Whole sets still to run (0 once over).
  double setsLeft() const;

  // The attempts the next sets may take before a progress call is due: a batch that stops after
  // the set that reaches them lets the call fall after the same set as with single sets.
  int64_t attemptsUntilProgressCall() const { return attemptsPerCall_ - attemptsSinceCall_; }

 private:
  const SimulationParameters& parameters_;
  PassResults& results_;
  PassEnvironment* environment_;
  int64_t attemptsPerCall_;
  int64_t attemptsSinceCall_ = 0;
  double setsDone_ = 0.0;
  bool stopped_ = false;
};

}  // namespace enhance
