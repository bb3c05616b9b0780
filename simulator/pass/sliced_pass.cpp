#include "simulator/pass/sliced_pass.h"

#include <cmath>

#include "simulator/engine/pass_environment.h"
#include "simulator/pass/seeded_pass.h"

namespace enhance {
namespace {

// Ends a slice at its first progress call, that is after the set with which the slice's
// attempts reach its budget.
class SliceEnd : public PassEnvironment {
 public:
  explicit SliceEnd(int64_t attempts) : attempts_(attempts) {}
  int64_t attemptsPerProgressCall() const override { return attempts_; }
  bool passProgress(double setsDone) override {
    setsDone_ = setsDone;
    return false;
  }
  double setsDone() const { return setsDone_; }

 private:
  int64_t attempts_;
  double setsDone_ = -1.0;
};

}  // namespace

void startSlicedPass(SlicedPass& pass, RandomGenerator& g, const Machine& machine, uint32_t seed,
                     const SimulationParameters& parameters) {
  if (!pass.results) pass.results = newPassResults();
  if (!pass.scratch) pass.scratch = std::make_unique<PassScratch>();
  pass.machine = machine;
  pass.parameters = parameters;
  // One thread: a slice is a short stretch of one pass, too short to gain from more.
  pass.plan = startSeededPass(g, machine, seed, parameters, 1, *pass.results);
  pass.seed = seed;
  pass.setsDone = 0.0;
}

double runPassSlice(SlicedPass& pass, RandomGenerator& g, int64_t attemptBudget) {
  const double setsToRun = std::floor(pass.parameters.repetitions);
  if (pass.setsDone >= setsToRun) return pass.setsDone;
  SimulationParameters slice = pass.parameters;
  slice.repetitions = setsToRun - pass.setsDone;
  SliceEnd end(attemptBudget);
  runSimulation(g, pass.machine, slice, pass.plan, *pass.results, *pass.scratch, &end);
  pass.setsDone += end.setsDone() < 0.0 ? slice.repetitions : end.setsDone();
  return pass.setsDone;
}

}  // namespace enhance
