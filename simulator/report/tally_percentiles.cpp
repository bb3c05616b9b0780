#include "simulator/report/tally_percentiles.h"

namespace enhance {

int64_t tallyTotal(const ConsumptionTally& tally) {
  int64_t total = 0;
  for (int32_t i = 0; i < tally.distinctCount; ++i) total += tally.counts[tally.firstSeen[i]];
  return total;
}

int32_t tallyQuantile(const ConsumptionTally& tally, int64_t parts, int64_t whole) {
  if (tally.distinctCount == 0) return -1;
  // cumulative / total >= parts / whole, cross-multiplied: both products need up to 2^116.
  using Wide = __int128;
  const Wide needed = static_cast<Wide>(parts) * tallyTotal(tally);
  int64_t cumulative = 0;
  for (int32_t value = tally.minValue; value < tally.maxValue; ++value) {
    cumulative += tally.counts[value];
    if (tally.counts[value] != 0 && static_cast<Wide>(cumulative) * whole >= needed) return value;
  }
  return tally.maxValue;
}

}  // namespace enhance
