#include "simulator/report/histogram_bins.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "simulator/report/tally_percentiles.h"
#include "tests/support/report_samples.h"

namespace enhance {
namespace {

bool isNiceWidth(int32_t width) {
  while (width % 10 == 0) width /= 10;
  return width == 1 || width == 2 || width == 5;
}

// Every set lands in exactly one bar, bars stay within the limit and each bar holds the values
// the bins say it does.
void expectConsistent(const ConsumptionTally& tally, const HistogramBins& bins, int32_t maxBins) {
  ASSERT_EQ(bins.total, tallyTotal(tally));
  EXPECT_TRUE(isNiceWidth(bins.width)) << bins.width;
  EXPECT_LE(static_cast<int32_t>(bins.counts.size()), maxBins);
  EXPECT_EQ(bins.firstEdge % bins.width, 0);
  EXPECT_LE(bins.firstEdge, tally.minValue);
  EXPECT_EQ(std::accumulate(bins.counts.begin(), bins.counts.end(), int64_t{0}) + bins.tailCount,
            bins.total);
  int64_t inFirst = 0;
  for (int32_t v = bins.firstEdge; v < bins.firstEdge + bins.width; ++v)
    inFirst += v <= tally.maxValue ? tally.counts[v] : 0;
  EXPECT_EQ(bins.counts.front(), inFirst);
}

TEST(HistogramBins, ShapeShowsForFewAndForManySets) {
  struct Case {
    int64_t sets;
    size_t fewestBars, mostBars;
  };
  // Rice's rule: 2 n^(1/3) bars, never more than 60; a nice width may take up to 2.5 times fewer.
  const Case cases[] = {{10, 2, 5}, {1000, 8, 20}, {1000000, 24, 60}, {100000000, 24, 60}};
  auto tally = std::make_unique<ConsumptionTally>();
  for (const Case& c : cases) {
    testing::fillCoke(*tally, c.sets, 700.0);
    const HistogramBins bins = binTally(*tally, 60, false);
    expectConsistent(*tally, bins, 60);
    EXPECT_GE(bins.counts.size(), c.fewestBars) << c.sets;
    EXPECT_LE(bins.counts.size(), c.mostBars) << c.sets;
    // The tail beyond the 99.9th percentile stands apart from 1000 sets on, and only that.
    if (c.sets >= 1000) {
      EXPECT_GT(bins.tailCount, 0) << c.sets;
      EXPECT_LE(bins.tailCount, c.sets / 1000) << c.sets;
    } else {
      EXPECT_EQ(bins.tailCount, 0) << c.sets;
    }
  }
}

TEST(HistogramBins, EdgeTallies) {
  auto tally = std::make_unique<ConsumptionTally>();
  resetCokeTally(*tally);
  EXPECT_EQ(binTally(*tally, 60, false).total, 0);
  EXPECT_TRUE(binTally(*tally, 60, false).counts.empty());

  // One value, a million times: one bar of width 1 holding them all.
  testing::addCount(*tally, 6, 1000000);
  HistogramBins bins = binTally(*tally, 60, false);
  expectConsistent(*tally, bins, 60);
  EXPECT_EQ(bins.width, 1);
  EXPECT_EQ(bins.firstEdge, 6);
  ASSERT_EQ(bins.counts.size(), 1u);
  EXPECT_EQ(bins.tailCount, 0);

  // The two ends of the tally's range, a few sets: wide bars up to the costliest set.
  resetCokeTally(*tally);
  testing::addCount(*tally, 0, 3);
  testing::addCount(*tally, kMaxValuePerSet, 2);
  bins = binTally(*tally, 60, false);
  expectConsistent(*tally, bins, 60);
  EXPECT_EQ(bins.counts.back(), 2);
}

TEST(HistogramBins, PiecesGetABarPerValueWhenTheyFit) {
  auto tally = std::make_unique<ConsumptionTally>();
  testing::fillEquipment(*tally, 10);
  HistogramBins bins = binTally(*tally, 60, true);
  expectConsistent(*tally, bins, 60);
  EXPECT_EQ(bins.width, 1);
  EXPECT_EQ(bins.firstEdge, 1);
  EXPECT_EQ(static_cast<int32_t>(bins.counts.size()), tally->maxValue);

  // Too many values for one bar each: binned like coke.
  resetEquipmentTally(*tally);
  for (int32_t v = 1; v <= 500; ++v) testing::addCount(*tally, v, 3);
  bins = binTally(*tally, 60, true);
  expectConsistent(*tally, bins, 60);
  EXPECT_GT(bins.width, 1);
}

}  // namespace
}  // namespace enhance
