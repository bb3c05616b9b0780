#include "simulator/engine.h"

#include <cstring>

#include "random/sfmt.h"
#include "simulator/success_table.h"

namespace enhance {
namespace {

int32_t levelAfterFailure(int32_t level) {
  if (level == 3) return 3;
  if (level >= 4 && level <= 6) return level - 1;
  return 0;  // from +7 back to +0; from +10 the piece is lost and its replacement starts at +0
}

}  // namespace

void resetPassResults(PassResults& results) {
  results.successfulSets = 0.0;
  std::memset(results.trace.levels, 0, sizeof results.trace.levels);
  resetCokeTally(results.coke);
  resetEquipmentTally(results.equipment);
}

int32_t applyAttempt(int32_t level) {
  const double u = nextReal53(theGenerator);
  if (level < kTableLevels && u < SuccessTable[level]) return level + 1;
  return levelAfterFailure(level);
}

SetOutcome runSet(const SimulationParameters& parameters, LevelTrace& trace) {
  int32_t* levels = trace.levels;
  levels[0] = parameters.initialLevel;
  int32_t n = 0;
  bool hit = false;
  while (n < parameters.attemptsPerSet && !hit) {
    const int32_t before = levels[n];
    const int32_t after = applyAttempt(before);
    levels[++n] = after;
    hit = after > before && after == parameters.targetLevel;
  }
  return {hit, n};
}

void runSimulation(const SimulationParameters& parameters, PassResults& results,
                   const PassObserver* observer) {
  int64_t attemptsSinceTick = 0;
  for (double set = 1.0; set <= parameters.repetitions; set += 1.0) {
    const SetOutcome outcome = runSet(parameters, results.trace);
    if (outcome.reachedTarget) {
      results.successfulSets += 1.0;
      if (parameters.countCoke == 1) tallyCoke(results.coke, results.trace, outcome.attempts);
      if (parameters.countEquipment == 1)
        tallyEquipment(results.equipment, results.trace, outcome.attempts);
    }
    if (observer && (attemptsSinceTick += outcome.attempts) >= observer->attemptsPerTick) {
      attemptsSinceTick = 0;
      if (!observer->onTick(observer->context, set)) return;
    }
  }
}

}  // namespace enhance
