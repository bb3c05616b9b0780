#include "simulator/engine/tally_entries.h"

namespace enhance {

void drainTally(ConsumptionTally& tally, int32_t emptyMaximum, std::vector<TallyEntry>& entries) {
  for (int32_t i = 0; i < tally.distinctCount; ++i) {
    const int32_t value = tally.firstSeen[i];
    entries.push_back({value, static_cast<int32_t>(tally.counts[value])});
    tally.counts[value] = 0;
  }
  tally.maxValue = emptyMaximum;
  tally.minValue = kEmptyTallyMinimum;
  tally.distinctCount = 0;
}

void addTallyEntries(ConsumptionTally& tally, const TallyEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const int32_t value = entries[i].value;
    if (value > tally.maxValue) tally.maxValue = value;
    if (value < tally.minValue || tally.distinctCount == 0) tally.minValue = value;
    if (tally.counts[value] == 0) tally.firstSeen[tally.distinctCount++] = value;
    tally.counts[value] += entries[i].sets;
  }
}

}  // namespace enhance
