// The bars of a cost histogram, chosen from a tally so that its shape shows for ten successful
// sets as well as for 10^8.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/engine/consumption_tally.h"

namespace enhance {

struct HistogramBins {
  int32_t firstEdge;            // the smallest value of bin 0
  int32_t width;                // values per bin: 1, 2 or 5 times a power of ten
  std::vector<int64_t> counts;  // bin i: firstEdge + i * width .. firstEdge + (i + 1) * width - 1
  int64_t tailCount;            // sets above the last bin, shown as one bar of their own
  int64_t total;                // sets counted; 0 leaves no bins
};

// About 2 n^(1/3) bins for n sets (Rice's rule: few for a handful of sets, more as the shape
// sharpens), never more than maxBins. From 1000 sets on, the dearest 0.1% go to the tail bar, so
// that a long, thin tail does not squeeze the rest into a few bars. With onePerValue, values get a
// bar each whenever they all fit in maxBins bars (pieces of equipment, which span little).
HistogramBins binTally(const ConsumptionTally& tally, int32_t maxBins, bool onePerValue);

}  // namespace enhance
