/*
 * Keeps one pass's running count of sets, makes the environment's progress calls and records an
 * early stop, so that single sets (add), bulk runs (takeSets then addTallies) and replayed runs
 * (tallyOnly) count the same way. over() and setsLeft() let callers size each batch so no set past
 * floor(repetitions) is counted.
 */
#include "simulator/engine/pass_bookkeeping.h"

#include <cmath>

namespace enhance {

// With no environment the limit is INT64_MAX, so a progress call falls due only after that many
// attempts.
PassBookkeeping::PassBookkeeping(const SimulationParameters& parameters, PassResults& results,
                                 PassEnvironment* environment)
    : parameters_(parameters),
      results_(results),
      environment_(environment),
      attemptsPerCall_(environment ? environment->attemptsPerProgressCall() : INT64_MAX) {}

void PassBookkeeping::start() {
  // The whole part of the repetitions: 10.7 gives 10 sets.
  if (environment_) environment_->passStarted(std::floor(parameters_.repetitions));
}

void PassBookkeeping::finish() {
  if (environment_) environment_->passFinished();
}

bool PassBookkeeping::add(const internal::TalliedSet& set) {
  setsDone_ += 1.0;
  if (set.reachedTarget) countSuccessfulSet(results_, parameters_, set.coke, set.pieces);
  if ((attemptsSinceCall_ += set.attempts) >= attemptsPerCall_) {
    attemptsSinceCall_ = 0;
    // The environment's false ends the pass after this set; add then returns false.
    if (!environment_->passProgress(setsDone_)) stopped_ = true;
  }
  return !over();
}

int64_t PassBookkeeping::takeSets(const uint16_t* attempts, int64_t sets, int64_t totalAttempts) {
  const double left = setsLeft();
  // Only the whole sets left are taken: 3.0 left against a run of 5 gives 3.
  const int64_t limit = left < static_cast<double>(sets) ? static_cast<int64_t>(left) : sets;
  // Most runs hold no progress call and not the pass's end: no need to look at their sets.
  if (limit == sets && attemptsPerCall_ - attemptsSinceCall_ > totalAttempts) {
    attemptsSinceCall_ += totalAttempts;
    setsDone_ += static_cast<double>(sets);
    return sets;
  }
  int64_t taken = 0;
  // Either the pass's last set or the set after which the environment stopped it ends the run.
  while (taken < limit) {
    setsDone_ += 1.0;
    if ((attemptsSinceCall_ += attempts[taken++]) >= attemptsPerCall_) {
      attemptsSinceCall_ = 0;
      if (!environment_->passProgress(setsDone_)) {
        stopped_ = true;
        break;
      }
    }
  }
  return taken;
}

void PassBookkeeping::addTallies(int64_t successfulSets, const TallyEntry* coke, size_t cokeValues,
                                 const TallyEntry* pieces, size_t piecesValues) {
  results_.successfulSets += static_cast<double>(successfulSets);
  if (parameters_.countCoke == 1) addTallyEntries(results_.coke, coke, cokeValues);
  if (parameters_.countEquipment == 1) addTallyEntries(results_.equipment, pieces, piecesValues);
}

void PassBookkeeping::tallyOnly(const internal::TalliedSet& set) {
  if (set.reachedTarget) countSuccessfulSet(results_, parameters_, set.coke, set.pieces);
}

double PassBookkeeping::setsLeft() const {
  // Example: repetitions 10.5 with 3 sets done leaves floor(7.5) = 7.
  return over() ? 0.0 : std::floor(parameters_.repetitions - setsDone_);
}

}  // namespace enhance
