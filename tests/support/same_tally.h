// Two consumption tallies alike entry for entry, in the order their values were first seen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "simulator/engine/consumption_tally.h"

namespace enhance::testing {

inline void expectSameTally(const ConsumptionTally& a, const ConsumptionTally& b) {
  EXPECT_EQ(a.maxValue, b.maxValue);
  EXPECT_EQ(a.minValue, b.minValue);
  ASSERT_EQ(a.distinctCount, b.distinctCount);
  for (int32_t i = 0; i < a.distinctCount; ++i) {
    ASSERT_EQ(a.firstSeen[i], b.firstSeen[i]) << "first-seen entry " << i;
    ASSERT_EQ(a.counts[a.firstSeen[i]], b.counts[b.firstSeen[i]]);
  }
}

}  // namespace enhance::testing
