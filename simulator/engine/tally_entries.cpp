/*
 * Moves tallies between a worker's ConsumptionTally and a list of value and count entries, keeping
 * first-seen order, so counts merged in bulk match adding sets one by one.
 */
#include "simulator/engine/tally_entries.h"

namespace enhance {

void drainTally(ConsumptionTally& tally, int32_t emptyMaximum, std::vector<TallyEntry>& entries) {
  for (int32_t i = 0; i < tally.distinctCount; ++i) {
    const int32_t value = tally.firstSeen[i];
    // Counts are indexed by value; the list holds each distinct value once.
    entries.push_back({value, static_cast<int32_t>(tally.counts[value])});
  }
  resetTally(tally, emptyMaximum);
}

void addTallyEntries(ConsumptionTally& tally, const TallyEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) addSetsToTally(tally, entries[i].value, entries[i].sets);
}

}  // namespace enhance
