// A tally's counts as a short list, for handing a run of sets' tallies from a worker thread to
// the pass: each value the run's successful sets took, with how many took it, in the order the
// values first occurred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulator/engine/consumption_tally.h"

namespace enhance {

struct TallyEntry {
  int32_t value;
  int32_t sets;
};

// Appends the tally's counts to `entries` in first-seen order and empties the tally as
// resetTally would (clearing only the values it held); `emptyMaximum` is the empty tally's
// maximum (0 for coke, 1 for pieces).
void drainTally(ConsumptionTally& tally, int32_t emptyMaximum, std::vector<TallyEntry>& entries);

// Adds counts to a tally exactly as adding their sets one by one, in that order, would: the
// values new to the tally join its first-seen list in the entries' order.
void addTallyEntries(ConsumptionTally& tally, const TallyEntry* entries, size_t count);

}  // namespace enhance
