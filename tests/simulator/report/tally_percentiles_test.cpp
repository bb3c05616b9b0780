#include "simulator/report/tally_percentiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/support/report_samples.h"

namespace enhance {
namespace {

std::unique_ptr<ConsumptionTally> tallyOf(const std::vector<std::pair<int32_t, int64_t>>& counts) {
  auto tally = std::make_unique<ConsumptionTally>();
  resetCokeTally(*tally);
  for (const auto& [value, count] : counts) testing::addCount(*tally, value, count);
  return tally;
}

TEST(TallyPercentiles, SmallestValueThatCoversTheShare) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int64_t>> counts;  // in the order first seen
    int64_t parts, whole;
    int32_t expected;
  };
  const Case cases[] = {
      // 1..10 once each: 5 of 10 is exactly half, so the median is 5, not 6.
      {"median of ten, at an exact half",
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}},
       50,
       100,
       5},
      {"90% of ten",
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}},
       90,
       100,
       9},
      {"just past a share", {{4, 1}, {7, 1}, {9, 1}}, 34, 100, 7},
      {"first seen out of value order", {{900, 1}, {100, 3}}, 75, 100, 100},
      {"the whole is the largest", {{900, 1}, {100, 3}}, 1, 1, 900},
      {"no share is the smallest", {{900, 1}, {100, 3}}, 0, 1, 100},
      {"one value", {{6, 42}}, 99, 100, 6},
      {"values at the tally's ends", {{0, 1}, {kMaxValuePerSet, 1}}, 51, 100, kMaxValuePerSet},
      // 2^52 sets at each of two values: a double share would round; integers do not.
      {"counts beyond a double's exact products",
       {{10, INT64_C(1) << 52}, {20, (INT64_C(1) << 52) + 1}},
       1,
       2,
       20},
      {"99.9% of a million with a thin tail",
       {{100, 999000}, {5000, 999}, {9000, 1}},
       999,
       1000,
       100},
      {"99.9% just missed", {{100, 998999}, {5000, 1000}, {9000, 1}}, 999, 1000, 5000},
  };
  for (const Case& c : cases) {
    const auto tally = tallyOf(c.counts);
    EXPECT_EQ(tallyQuantile(*tally, c.parts, c.whole), c.expected) << c.what;
  }
}

TEST(TallyPercentiles, EmptyTallyHasNoValueAndNoSets) {
  const auto tally = tallyOf({});
  EXPECT_EQ(tallyTotal(*tally), 0);
  EXPECT_EQ(tallyQuantile(*tally, 50, 100), -1);
}

TEST(TallyPercentiles, TotalCountsEverySet) {
  const auto tally = tallyOf({{3, 5}, {kMaxValuePerSet, INT64_C(1) << 53}, {0, 1}});
  EXPECT_EQ(tallyTotal(*tally), (INT64_C(1) << 53) + 6);
}

}  // namespace
}  // namespace enhance
