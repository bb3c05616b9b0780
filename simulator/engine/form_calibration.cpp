#include "simulator/engine/form_calibration.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "simulator/engine/level_trace.h"
#include "simulator/rules/machine.h"

namespace enhance {
namespace {

// Enough attempts that a round outlasts the clock's grain many times over, few enough that the
// whole choice stays well under a millisecond on any form.
constexpr int64_t kAttemptsPerRound = 6000;
constexpr int32_t kRounds = 5;
constexpr int32_t kSetsPerCall = 64;

}  // namespace

FormCalibration chooseFormByMeasurement() {
  // The built-in machine, +0 to +16 with long sets: the question the forms were made for.
  const auto loop = std::make_unique<TrialLoopTables>();
  prepareTrialLoopTables(*loop, kDesignMachine, {0, kTopLevel, 10000, 1.0, 0, 0}, PassPlan{1, 0.0});
  const auto trace = std::make_unique<LevelTrace>();
  TalliedSet sets[kSetsPerCall];
  RandomGenerator g{};

  FormCalibration c{};
  double rounds[kTrialLoopFormCount][kRounds] = {};
  for (int32_t round = 0; round < kRounds; ++round)
    for (const TrialLoopForm form : kAllTrialLoopForms) {
      if (!formAvailable(form)) continue;
      forceFormsOfACpuWith(form);
      seedWithInteger(g, static_cast<uint32_t>(round + 1));
      const auto start = std::chrono::steady_clock::now();
      runTalliedSets(g, *loop, *trace, sets, kSetsPerCall, kAttemptsPerRound);
      const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
      rounds[static_cast<int32_t>(form)][round] = took.count();
    }
  c.chosen = TrialLoopForm::kScalar;
  double best = 0.0;
  for (const TrialLoopForm form : kAllTrialLoopForms) {
    if (!formAvailable(form)) continue;
    double* times = rounds[static_cast<int32_t>(form)];
    std::nth_element(times, times + kRounds / 2, times + kRounds);
    const double median = times[kRounds / 2];
    c.timed[c.count++] = {form, median};
    // A tie keeps the slower row: it runs every machine the faster rows do.
    if (c.count == 1 || median < best) {
      best = median;
      c.chosen = form;
    }
  }
  forceFormsOfACpuWith(c.chosen);
  return c;
}

}  // namespace enhance
