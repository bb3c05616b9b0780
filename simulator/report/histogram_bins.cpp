#include "simulator/report/histogram_bins.h"

#include <algorithm>
#include <cmath>

#include "simulator/report/tally_percentiles.h"

namespace enhance {
namespace {

// The next width of the 1, 2, 5, 10, 20, ... series after `width`.
int32_t nextNiceWidth(int32_t width) {
  int32_t decade = 1;
  while (width >= decade * 10) decade *= 10;
  const int32_t mantissa = width / decade;
  return mantissa < 2 ? 2 * decade : mantissa < 5 ? 5 * decade : 10 * decade;
}

int32_t binCount(int32_t low, int32_t high, int32_t width) {
  return high / width - low / width + 1;
}

}  // namespace

HistogramBins binTally(const ConsumptionTally& tally, int32_t maxBins, bool onePerValue) {
  HistogramBins bins{0, 1, {}, 0, tallyTotal(tally)};
  if (bins.total == 0) return bins;
  const int32_t low = tally.minValue;
  int32_t high = tally.maxValue;
  const bool allFit = high - low + 1 <= maxBins;
  if (!(onePerValue && allFit) && bins.total >= 1000) high = tallyQuantile(tally, 999, 1000);

  int32_t wanted =
      onePerValue && allFit
          ? maxBins
          : static_cast<int32_t>(std::ceil(2.0 * std::cbrt(static_cast<double>(bins.total))));
  wanted = std::clamp(wanted, 1, maxBins);
  // The smallest nice width that covers [low, high] in `wanted` bins, edges on its multiples.
  int32_t width = 1;
  while (binCount(low, high, width) > wanted) width = nextNiceWidth(width);
  bins.width = width;
  bins.firstEdge = low / width * width;
  bins.counts.assign(static_cast<size_t>(binCount(low, high, width)), 0);
  // The last bin takes every value up to its upper edge; only the rest makes the tail.
  const int32_t lastInBins = std::min(
      tally.maxValue, bins.firstEdge + static_cast<int32_t>(bins.counts.size()) * width - 1);
  for (int32_t value = low; value <= lastInBins; ++value)
    bins.counts[static_cast<size_t>((value - bins.firstEdge) / width)] += tally.counts[value];
  for (int32_t value = lastInBins + 1; value <= tally.maxValue; ++value)
    bins.tailCount += tally.counts[value];
  return bins;
}

}  // namespace enhance
