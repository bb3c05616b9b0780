#include "simulator/engine/consumption_tally.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "simulator/rules/machine.h"

namespace enhance {
namespace {

std::unique_ptr<LevelTrace> traceOf(std::initializer_list<int32_t> levels) {
  auto trace = std::make_unique<LevelTrace>();
  int k = 0;
  for (int32_t level : levels) trace->levels[k++] = level;
  return trace;
}

TEST(ConsumptionTally, CokeAndEquipmentOfHandTracedSets) {
  struct Case {
    const char* what;
    std::initializer_list<int32_t> levels;
    int32_t coke;
    int32_t pieces;
  };
  const Case cases[] = {
      {"0 to 3", {0, 1, 2, 3}, 1 + 2 + 3, 1},
      {"fail at +3 stays", {3, 3, 4}, 4 + 4, 1},
      // A failure from +8 drops to +0 without losing the piece.
      {"fail from +8", {8, 0, 1}, 9 + 1, 1},
      // +12 fails (piece lost), the replacement climbs from +0 to +13.
      {"12 fails and climbs back",
       {12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       14 + (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10) + 12 + 13 + 14,
       2},
      // +16 costs 18 and its certain failure costs the piece.
      {"through +16", {15, 16, 0, 1}, 17 + 18 + 1, 2},
      {"two losses", {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}, 12 + 55 + 12, 3},
  };
  for (const Case& c : cases) {
    const auto trace = traceOf(c.levels);
    const int32_t n = static_cast<int32_t>(c.levels.size()) - 1;
    EXPECT_EQ(cokeForSet(kDesignMachine, *trace, n), c.coke) << c.what;
    EXPECT_EQ(equipmentForSet(kDesignMachine, *trace, n), c.pieces) << c.what;
  }
}

TEST(ConsumptionTally, EmptyPassKeepsTheResetValues) {
  auto coke = std::make_unique<ConsumptionTally>();
  auto equipment = std::make_unique<ConsumptionTally>();
  resetCokeTally(*coke);
  resetEquipmentTally(*equipment);
  EXPECT_EQ(coke->maxValue, 0);
  EXPECT_EQ(coke->minValue, 32767);
  EXPECT_EQ(equipment->maxValue, 1);
  EXPECT_EQ(equipment->minValue, 32767);
  EXPECT_EQ(expectedValue(*coke, 0.0), 0.0);
  EXPECT_EQ(expectedValue(*equipment, 0.0), 0.0);
}

TEST(ConsumptionTally, ValuesAboveTheOldCapacityAreCountedWithATrueMinimum) {
  auto tally = std::make_unique<ConsumptionTally>();
  resetCokeTally(*tally);
  for (int32_t v : {45000, kMaxValuePerSet, 40000, 45000}) addToTally(*tally, v);
  EXPECT_EQ(tally->maxValue, kMaxValuePerSet);
  EXPECT_EQ(tally->minValue, 40000);
  EXPECT_EQ(tally->distinctCount, 3);
  EXPECT_EQ(tally->counts[45000], 2);
  EXPECT_DOUBLE_EQ(expectedValue(*tally, 4.0), (2 * 45000.0 + 180000.0 + 40000.0) / 4.0);
}

TEST(ConsumptionTally, ExpectedValueSumsInFirstSeenOrder) {
  auto tally = std::make_unique<ConsumptionTally>();
  resetCokeTally(*tally);
  for (int32_t v : {7, 3, 7, 11, 3, 7}) addToTally(*tally, v);
  ASSERT_EQ(tally->distinctCount, 3);
  EXPECT_EQ(tally->firstSeen[0], 7);
  EXPECT_EQ(tally->firstSeen[1], 3);
  EXPECT_EQ(tally->firstSeen[2], 11);
  const double expected = 21.0 / 6.0 + 6.0 / 6.0 + 11.0 / 6.0;  // that order, in doubles
  EXPECT_EQ(expectedValue(*tally, 6.0), expected);
}

TEST(ConsumptionTally, HugeCountsNeitherWrapNorLosePrecision) {
  auto tally = std::make_unique<ConsumptionTally>();
  resetCokeTally(*tally);
  addToTally(*tally, 6);
  tally->counts[6] = 3000000000;  // a quick 0 -> +3 pass of 3e9 sets
  EXPECT_EQ(expectedValue(*tally, 3e9), 6.0);
  addToTally(*tally, kMaxValuePerSet);
  tally->counts[kMaxValuePerSet] = INT64_C(1) << 53;
  const double sets = 3e9 + 0x1p53;
  EXPECT_DOUBLE_EQ(expectedValue(*tally, sets), 6.0 * 3e9 / sets + kMaxValuePerSet * 0x1p53 / sets);
}

TEST(ConsumptionTally, ResetClearsCountsBetweenPasses) {
  auto tally = std::make_unique<ConsumptionTally>();
  resetEquipmentTally(*tally);
  addToTally(*tally, 4);
  resetEquipmentTally(*tally);
  addToTally(*tally, 4);
  EXPECT_EQ(tally->counts[4], 1);
  EXPECT_EQ(tally->distinctCount, 1);
  EXPECT_EQ(tally->minValue, 4);
  EXPECT_EQ(tally->maxValue, 4);
}

}  // namespace
}  // namespace enhance
