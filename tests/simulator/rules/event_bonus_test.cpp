#include "simulator/rules/event_bonus.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "simulator/rules/machine_check.h"

namespace enhance {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// +0..+2 with the given chances below the top, +3 the top.
Machine machineWith(double c0, double c1, double c2) {
  Machine m{};
  m.top = 3;
  m.levels[0] = {c0, 0, false, 1};
  m.levels[1] = {c1, 0, false, 2};
  m.levels[2] = {c2, 1, true, 3};
  m.levels[3] = {0.0, 0, true, 4};
  return m;
}

struct BonusCase {
  const char* what;
  double chances[3];
  EventBonus bonus;
  BonusStatus status;
  int32_t level;           // for NoChanceLeft
  double expected[3];      // when applied; worked out by hand in exact binary
};

const BonusCase kCases[] = {
    {"no bonus", {1.0, 0.5, 0.101}, {1.0, 0.0}, BonusStatus::Applied, 0, {1.0, 0.5, 0.101}},
    {"scale alone", {0.5, 0.25, 0.125}, {1.5, 0.0}, BonusStatus::Applied, 0,
     {0.75, 0.375, 0.1875}},
    {"scale, then add", {0.25, 0.125, 0.0625}, {2.0, 12.5}, BonusStatus::Applied, 0,
     {0.625, 0.375, 0.25}},
    {"above 1 becomes 1", {0.75, 0.5, 0.25}, {2.0, 0.0}, BonusStatus::Applied, 0,
     {1.0, 1.0, 0.5}},
    {"the largest scale", {0.0078125, 0.5, 0.001953125}, {100.0, 0.0}, BonusStatus::Applied, 0,
     {0.78125, 1.0, 0.1953125}},
    // 0.072 + 92.8/100 is exactly 1 in decimal; in double it comes to 1 - 2^-53.
    {"decimals that make 1", {0.072, 0.25, 0.125}, {1.0, 92.8}, BonusStatus::Applied, 0,
     {1.0, 1.0, 1.0}},
    {"a take that leaves 0", {1.0, 0.5, 0.75}, {1.0, -50.0}, BonusStatus::NoChanceLeft, 1, {}},
    // 0.007 - 0.7/100 is exactly 0 in decimal; in double it leaves about +8.7e-19.
    {"decimals that cancel", {1.0, 0.5, 0.007}, {1.0, -0.7}, BonusStatus::NoChanceLeft, 2, {}},
    {"the largest take", {1.0, 0.5, 0.25}, {1.0, -100.0}, BonusStatus::NoChanceLeft, 0, {}},
    {"scale 0", {1.0, 0.5, 0.25}, {0.0, 0.0}, BonusStatus::ScaleOutOfRange, 0, {}},
    {"scale above 100", {1.0, 0.5, 0.25}, {100.5, 0.0}, BonusStatus::ScaleOutOfRange, 0, {}},
    {"scale NaN", {1.0, 0.5, 0.25}, {kNaN, 0.0}, BonusStatus::ScaleOutOfRange, 0, {}},
    {"add below -100", {1.0, 0.5, 0.25}, {1.0, -100.5}, BonusStatus::AddOutOfRange, 0, {}},
    {"add above 100", {1.0, 0.5, 0.25}, {1.0, 100.5}, BonusStatus::AddOutOfRange, 0, {}},
    {"add NaN", {1.0, 0.5, 0.25}, {1.0, kNaN}, BonusStatus::AddOutOfRange, 0, {}},
};

TEST(EventBonus, ScalesThenAddsBelowTheTopOrRefuses) {
  for (const BonusCase& c : kCases) {
    const Machine before = machineWith(c.chances[0], c.chances[1], c.chances[2]);
    Machine machine = before;
    const BonusResult result = applyEventBonus(machine, c.bonus);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.level, c.level) << c.what;
    for (int32_t level = 0; level <= machine.top; ++level) {
      const double expected = c.status == BonusStatus::Applied && level < machine.top
                                  ? c.expected[level]
                                  : before.levels[level].successChance;
      EXPECT_EQ(std::bit_cast<uint64_t>(machine.levels[level].successChance),
                std::bit_cast<uint64_t>(expected))
          << c.what << ", +" << level;
      EXPECT_EQ(machine.levels[level].cokePerAttempt, before.levels[level].cokePerAttempt);
      EXPECT_EQ(machine.levels[level].levelAfterFailure, before.levels[level].levelAfterFailure);
      EXPECT_EQ(machine.levels[level].failureLosesPiece, before.levels[level].failureLosesPiece);
    }
    EXPECT_TRUE(machineIsValid(machine)) << c.what;
  }
}

// A destroy chance keeps its share: a bonus that would pass 1 - d leaves the success at 1 - d.
TEST(EventBonus, LeavesADestroyChanceItsShare) {
  Machine machine = machineWith(1.0, 0.5, 0.25);
  machine.levels[1].destroyChance = 0.25;
  ASSERT_EQ(applyEventBonus(machine, {1.0, 40.0}).status, BonusStatus::Applied);
  EXPECT_EQ(machine.levels[1].successChance, 0.75);
  EXPECT_EQ(machine.levels[1].destroyChance, 0.25);
  EXPECT_TRUE(machineIsValid(machine));
}

// A chance that rises keeps its max, unless the bonus lifts the chance past it: the max then
// follows, as the chance could never rise above itself anyway.
TEST(EventBonus, LiftsARisingChancesMaxOnlyPastIt) {
  Machine machine = machineWith(1.0, 0.5, 0.25);
  machine.levels[1].successStep = 0.05;
  machine.levels[1].successMax = 0.625;
  machine.levels[2].successStep = 0.025;
  machine.levels[2].successMax = 0.5;
  ASSERT_EQ(applyEventBonus(machine, {1.5, 0.0}).status, BonusStatus::Applied);
  EXPECT_EQ(machine.levels[1].successChance, 0.75);
  EXPECT_EQ(machine.levels[1].successMax, 0.75);
  EXPECT_EQ(machine.levels[2].successChance, 0.375);
  EXPECT_EQ(machine.levels[2].successMax, 0.5);
  EXPECT_TRUE(machineIsValid(machine));
}

// A step of 0.0004 from 0.5 to 0.95 counts 1125 failures at +1; scaled to 0.025 the chance needs
// 2313 of them, past the 2,000 states: refused, the machine unchanged. Halved to 0.25, 1750.
TEST(EventBonus, RefusesToLowerARisingChancePastTheStateCap) {
  Machine machine = machineWith(1.0, 0.5, 0.25);
  machine.levels[1].levelAfterFailure = 1;  // failures stay, and count
  machine.levels[1].successStep = 0.0004;
  machine.levels[1].successMax = 0.95;
  const Machine before = machine;
  EXPECT_EQ(applyEventBonus(machine, {0.05, 0.0}).status, BonusStatus::TooManyStates);
  EXPECT_EQ(machine.levels[1].successChance, before.levels[1].successChance);
  EXPECT_EQ(applyEventBonus(machine, {0.5, 0.0}).status, BonusStatus::Applied);
}

}  // namespace
}  // namespace enhance
