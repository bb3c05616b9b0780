// What the successful sets of a pass cost: largest, smallest and expected coke or equipment.
#pragma once

#include <cstdint>

#include "simulator/engine/level_trace.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/machine_rules.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

// The costliest set of the design's machine: every attempt at the highest price. Pieces are
// fewer: one per attempt. The tallies hold values up to this; a pass on another machine must fit
// (tallyHoldsPass).
inline constexpr int32_t kMaxValuePerSet = kMaxAttemptsPerSet * largestCokePerAttempt();
static_assert(kMaxValuePerSet >= kMaxAttemptsPerSet + 1, "the tallies also count pieces");
inline constexpr int32_t kTallyCapacity = kMaxValuePerSet + 1;

// Printed as the minimum of a pass with no successful set.
inline constexpr int32_t kEmptyTallyMinimum = 32767;

struct ConsumptionTally {
  int32_t maxValue;
  int32_t minValue;
  int32_t distinctCount;
  int64_t counts[kTallyCapacity];     // successful sets per value
  int32_t firstSeen[kTallyCapacity];  // distinct values in order of first occurrence
};

// For a tally that starts zeroed (value-initialized, or from newPassResults) and between passes.
// `emptyMaximum` is the empty tally's maximum: 0 for coke, 1 for pieces.
void resetTally(ConsumptionTally& tally, int32_t emptyMaximum);
inline void resetCokeTally(ConsumptionTally& tally) {
  resetTally(tally, 0);
}
inline void resetEquipmentTally(ConsumptionTally& tally) {
  resetTally(tally, 1);
}

// Whether every set of the pass, at the dearest price of an attempt it can make (below the target
// from a start below it), has a coke count the tallies hold.
bool tallyHoldsPass(const Machine& machine, const SimulationParameters& parameters);

// The most attempts per set of the pass's start and target whose coke the tally holds; 0 when
// one attempt costs more than a set may.
int32_t mostAttemptsTallied(const Machine& machine, const SimulationParameters& parameters);

// Coke used by a set of n attempts: each attempt's price at the level it was made at.
int32_t cokeForSet(const Machine& machine, const LevelTrace& trace, int32_t n);

// Pieces used by a set: the first, plus one per failure that loses the piece.
int32_t equipmentForSet(const Machine& machine, const LevelTrace& trace, int32_t n);

// `sets` (at least 1) successful sets that took `value`.
inline void addSetsToTally(ConsumptionTally& tally, int32_t value, int64_t sets) {
  if (value > tally.maxValue) tally.maxValue = value;
  // The first value sets the minimum even above the empty tally's 32767.
  if (value < tally.minValue || tally.distinctCount == 0) tally.minValue = value;
  if (tally.counts[value] == 0) tally.firstSeen[tally.distinctCount++] = value;
  tally.counts[value] += sets;
}

inline void addToTally(ConsumptionTally& tally, int32_t value) {
  addSetsToTally(tally, value, 1);
}

inline void tallyCoke(ConsumptionTally& tally, const Machine& machine, const LevelTrace& trace,
                      int32_t n) {
  addToTally(tally, cokeForSet(machine, trace, n));
}

inline void tallyEquipment(ConsumptionTally& tally, const Machine& machine, const LevelTrace& trace,
                           int32_t n) {
  addToTally(tally, equipmentForSet(machine, trace, n));
}

// Summed in the order in which the values first occurred; 0 when no set succeeded.
double expectedValue(const ConsumptionTally& tally, double successfulSets);

}  // namespace enhance
