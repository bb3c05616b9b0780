#include "simulator/engine/consumption_tally.h"

#include <algorithm>

namespace enhance {

void resetTally(ConsumptionTally& tally, int32_t emptyMaximum) {
  // Only the values the last pass counted are cleared, not the megabyte and a half of counts: a
  // pass's first touch of the rest is then the system's zeroed page.
  for (int32_t i = 0; i < tally.distinctCount; ++i) tally.counts[tally.firstSeen[i]] = 0;
  tally.maxValue = emptyMaximum;
  tally.minValue = kEmptyTallyMinimum;
  tally.distinctCount = 0;
}

namespace {

// The dearest attempt a set of the pass can make. A set that starts below the target ends on
// reaching it, so it attempts nothing from the target up; one that starts above may climb to the
// top before it falls below the target.
int64_t dearestAttempt(const Machine& machine, const SimulationParameters& parameters) {
  const int32_t highest = parameters.initialLevel < parameters.targetLevel
                              ? parameters.targetLevel - 1
                              : machine.top;
  int64_t dearest = 0;
  for (int32_t level = 0; level <= highest; ++level)
    if (machine.levels[level].cokePerAttempt > dearest)
      dearest = machine.levels[level].cokePerAttempt;
  return dearest;
}

}  // namespace

bool tallyHoldsPass(const Machine& machine, const SimulationParameters& parameters) {
  return dearestAttempt(machine, parameters) * parameters.attemptsPerSet <= kMaxValuePerSet;
}

int32_t mostAttemptsTallied(const Machine& machine, const SimulationParameters& parameters) {
  const int64_t dearest = dearestAttempt(machine, parameters);
  return dearest == 0 ? kMaxAttemptsPerSet
                      : static_cast<int32_t>(std::min<int64_t>(kMaxAttemptsPerSet,
                                                               kMaxValuePerSet / dearest));
}

int32_t cokeForSet(const Machine& machine, const LevelTrace& trace, int32_t n) {
  int32_t coke = 0;
  for (int32_t k = 0; k < n; ++k) {
    coke += machine.levels[trace.levels[k]].cokePerAttempt;
  }
  return coke;
}

int32_t equipmentForSet(const Machine& machine, const LevelTrace& trace, int32_t n) {
  int32_t pieces = 1;
  // A failure is an attempt after which the level did not go up.
  for (int32_t k = 0; k < n; ++k)
    pieces +=
        machine.levels[trace.levels[k]].failureLosesPiece && trace.levels[k + 1] <= trace.levels[k];
  return pieces;
}

double expectedValue(const ConsumptionTally& tally, double successfulSets) {
  double expected = 0.0;
  for (int32_t i = 0; i < tally.distinctCount; ++i) {
    const int32_t value = tally.firstSeen[i];
    // value <= 180000 and counts up to 2^53: the product needs more than 64 bits.
    const unsigned __int128 total =
        static_cast<unsigned __int128>(value) * static_cast<uint64_t>(tally.counts[value]);
    expected += static_cast<double>(total) / successfulSets;
  }
  return expected;
}

}  // namespace enhance
