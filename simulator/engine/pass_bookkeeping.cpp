#include "simulator/engine/pass_bookkeeping.h"

#include <cmath>

namespace enhance {

PassBookkeeping::PassBookkeeping(const SimulationParameters& parameters, PassResults& results,
                                 PassEnvironment* environment)
    : parameters_(parameters),
      results_(results),
      environment_(environment),
      attemptsPerCall_(environment ? environment->attemptsPerProgressCall() : INT64_MAX) {}

void PassBookkeeping::start() {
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
    if (!environment_->passProgress(setsDone_)) stopped_ = true;
  }
  return !over();
}

double PassBookkeeping::setsLeft() const {
  return over() ? 0.0 : std::floor(parameters_.repetitions - setsDone_);
}

}  // namespace enhance
