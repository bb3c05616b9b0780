// Every budget figure on machines with counters (rising chance, pity, chance time, destroy
// chances), against figures worked out apart from the program
// (counter_machine_budgets_reference.py, in exact rationals of the machines' doubles, from the
// rules in plain words: a state is the level, the failures in a row that stayed there and the
// drops in a row). It carries the sets' distribution attempt by attempt for the chance within N
// attempts and the attempt quantiles; the chance of each coke total and count of lost pieces
// over an array of coke (free attempts taken within their unit) for the coke chances, quantiles
// and both budgets; and solves a piece's lives by Gaussian elimination for the pieces chances.
// Then one machine as large as a rules file may make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "simulator/analysis/chance_curve.h"
#include "simulator/analysis/chance_within_both.h"
#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"
#include "simulator/analysis/first_passage.h"
#include "support/counter_machines.h"

namespace enhance {
namespace {

constexpr double kClose = 1e-13;
constexpr double kBothClose = kBothErrorBound;

// A chain of more than 32 states, whose chance curve is walked rather than squared: +0 sure
// after 20 failures, +1 after 16 (a destroy chance 1/16), +2's failures drop to +1 and a drop
// brings chance time.
Machine longPityMachine() {
  Machine m = handMachine({
      {0.125, 0, false, 1},
      {0.25, 1, false, 2, 0.0625},
      {0.5, 1, false, 3},
      {0.0, 0, true, 4},
  });
  m.levels[0].pity = 20;
  m.levels[1].pity = 16;
  m.chanceTimeAfter = 1;
  return m;
}

const int64_t kAttempts[] = {0, 1, 2, 3, 5, 8, 13, 21, 34};
const int64_t kCoke[] = {0, 1, 5, 10, 20, 40, 80};
const int64_t kPieces[] = {1, 2, 3, 5};
const int64_t kBothPieces[] = {1, 2, 3};

struct CounterCase {
  const char* name;
  Machine machine;
  int32_t target;  // from +0
  double withinAttempts[9];
  int64_t attemptsFor[kChanceCount];
  double withinCoke[7];
  int64_t cokeFor[kChanceCount];
  double withinPieces[4];
  double withinBoth20[3];  // 20 coke and each of kBothPieces
  double withinBoth40[3];
};

const CounterCase kCases[] = {
    {"rising chance and pity", risingAndPityMachine(), 3,
     {0.0, 0.0, 0.0, 0.03125, 0.2373046875, 0.7147922515869141, 0.9100437244051136,
      0.9890771516851077, 0.9996166028717869},
     {7, 13, 22},
     {0.0, 0.0, 0.0, 0.1881866455078125, 0.8245337920559024, 0.9857711623546149,
      0.9999328717227957},
     {15, 26, 43},
     {0.796875, 0.958740234375, 0.9916191101074219, 0.9996542064473033},
     {0.7922033364481678, 0.8244793134105777, 0.8245337920559024},
     {0.796875, 0.9587398040380481, 0.9847898063615448}},
    {"chance time", chanceTimeMachine(), 4,
     {0.0, 0.0, 0.0, 0.0, 0.0625, 0.178955078125, 0.29653263092041016, 0.4729327874520095,
      0.6694773867817506},
     {23, 68, 133},
     {0.0, 0.0, 0.0, 0.0625, 0.177978515625, 0.4026494361460209, 0.6851016683799906},
     {52, 152, 296},
     {0.3333333333333333, 0.5555555555555556, 0.7037037037037037, 0.8683127572016461},
     {0.166259765625, 0.177978515625, 0.177978515625},
     {0.2868729569017887, 0.3862516023218632, 0.4017607308924198}},
    {"pity on a drop", pityOnADropMachine(), 4,
     {0.0, 0.0, 0.0, 0.0, 0.125, 0.2314453125, 0.394195556640625, 0.5860327407717705,
      0.7771251026671191},
     {18, 51, 100},
     {0.0, 0.0, 0.0, 0.0625, 0.2314453125, 0.47591328620910645, 0.7650540729818687},
     {43, 124, 240},
     {0.5, 0.75, 0.875, 0.96875},
     {0.2275390625, 0.2314453125, 0.2314453125},
     {0.39171814918518066, 0.4707176685333252, 0.47589802742004395}},
    {"long pity", longPityMachine(), 3,
     {0.0, 0.0, 0.0, 0.015625, 0.07672119140625, 0.21976245939731598, 0.47117522780503407,
      0.7431625199826543, 0.9484096710249965},
     {14, 29, 49},
     {0.0, 0.0, 0.0, 0.09697341918945312, 0.4290612625751642, 0.8710532576975414,
      0.9963262607649588},
     {23, 43, 70},
     {0.8004981879694321, 0.9601990269965199, 0.992059633765226, 0.999683965697852},
     {0.41099699392534106, 0.42879090919344165, 0.4290600183473039},
     {0.7531744360814376, 0.8609707890723993, 0.8705362829012266}},
};

TEST(CounterMachineBudgets, ChanceWithinAttempts) {
  const std::vector<int64_t> attempts(std::begin(kAttempts), std::end(kAttempts));
  for (const CounterCase& c : kCases) {
    const std::vector<double> chances = chancesWithin(c.machine, 0, c.target, attempts);
    ASSERT_EQ(chances.size(), attempts.size()) << c.name;
    for (size_t i = 0; i < attempts.size(); ++i)
      EXPECT_NEAR(chances[i], c.withinAttempts[i], kClose) << c.name << ", " << attempts[i];
  }
}

TEST(CounterMachineBudgets, AttemptAndCokeQuantiles) {
  for (const CounterCase& c : kCases) {
    const ChanceQuantiles attempts = attemptsForChances(c.machine, 0, c.target);
    const ChanceQuantiles coke = cokeBudgetsForChances(c.machine, 0, c.target);
    for (int32_t q = 0; q < kChanceCount; ++q) {
      EXPECT_EQ(attempts.at[q], c.attemptsFor[q]) << c.name << ", " << kChancePercents[q] << "%";
      EXPECT_EQ(coke.at[q], c.cokeFor[q]) << c.name << ", " << kChancePercents[q] << "%";
    }
  }
}

TEST(CounterMachineBudgets, ChanceWithinCokeAndWithinPieces) {
  for (const CounterCase& c : kCases) {
    for (size_t i = 0; i < std::size(kCoke); ++i)
      EXPECT_NEAR(chanceWithinCoke(c.machine, 0, c.target, kCoke[i]), c.withinCoke[i], kClose)
          << c.name << ", " << kCoke[i] << " coke";
    for (size_t i = 0; i < std::size(kPieces); ++i)
      EXPECT_NEAR(chanceWithinEquipment(c.machine, 0, c.target, kPieces[i]), c.withinPieces[i],
                  kClose)
          << c.name << ", " << kPieces[i] << " pieces";
  }
}

TEST(CounterMachineBudgets, ChanceWithinBothBudgets) {
  for (const CounterCase& c : kCases)
    for (const int64_t coke : {20, 40}) {
      double chances[3];
      ASSERT_EQ(chancesWithinBoth(c.machine, 0, c.target, coke, kBothPieces, 3, chances),
                BothStatus::kExact)
          << c.name;
      const double* expected = coke == 20 ? c.withinBoth20 : c.withinBoth40;
      for (int32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(chances[i], expected[i], kBothClose)
            << c.name << ", " << coke << " coke, " << kBothPieces[i] << " pieces";
    }
}

// +1's attempts cost nothing: what arrives there leaves at once, through its counter states, to
// +2 or (destroyed) to +0. Same script, free attempts taken within the unit that reaches them.
TEST(CounterMachineBudgets, FreeCounterStatesAreCrossedWithinTheirUnit) {
  Machine m = handMachine({
      {0.5, 0, false, 1},
      {0.25, 1, false, 0, 0.25},
      {0.0, 0, true, 3},
  });
  m.levels[1].pity = 2;
  const int64_t coke[] = {0, 1, 2, 4, 6, 10, 20};
  const double expected[] = {0.0, 0.3125, 0.52734375, 0.7765960693359375, 0.8944067358970642,
                             0.9764100497477557, 0.9994435142470967};
  double chances[7];
  chancesWithinCoke(m, 0, 2, coke, chances, 7);
  for (int32_t i = 0; i < 7; ++i) EXPECT_NEAR(chances[i], expected[i], kClose) << coke[i];
  const ChanceQuantiles budgets = cokeBudgetsForChances(m, 0, 2);
  const int64_t expectedBudgets[] = {2, 7, 13};
  for (int32_t q = 0; q < kChanceCount; ++q) EXPECT_EQ(budgets.at[q], expectedBudgets[q]);
  // A free attempt that can fail is no walk over coke for both budgets at once.
  EXPECT_EQ(chanceWithinBoth(m, 0, 2, 20, 3).status, BothStatus::kFreeFailure);
}

// Nearly 2,000 states: each figure answers, and agrees with the others where one budget cannot
// bind or a quantile meets its chance.
TEST(CounterMachineBudgets, TheLargestMachineAnswersEveryFigure) {
  const Machine m = largeCounterMachine();
  const int32_t target = 20;
  const std::vector<int64_t> attempts = {0, 20, 100, 1000, 10000, kAttemptsLimit};
  const std::vector<double> within = chancesWithin(m, 0, target, attempts);
  EXPECT_EQ(within[0], 0.0);
  for (size_t i = 1; i < within.size(); ++i) EXPECT_LE(within[i - 1], within[i]);
  EXPECT_NEAR(within.back(), 1.0, kClose);

  const ChanceQuantiles attemptsFor = attemptsForChances(m, 0, target);
  const ChanceQuantiles cokeFor = cokeBudgetsForChances(m, 0, target);
  const ChanceQuantiles piecesFor = equipmentForChances(m, 0, target);
  for (int32_t q = 0; q < kChanceCount; ++q) {
    const int64_t n = attemptsFor.at[q];
    const std::vector<double> around = chancesWithin(m, 0, target, {n - 1, n});
    EXPECT_LT(around[0], kChances[q]) << kChancePercents[q] << "%";
    EXPECT_GE(around[1], kChances[q]) << kChancePercents[q] << "%";
    const int64_t c = cokeFor.at[q];
    EXPECT_LT(chanceWithinCoke(m, 0, target, c - 1), kChances[q]) << kChancePercents[q] << "%";
    EXPECT_GE(chanceWithinCoke(m, 0, target, c), kChances[q]) << kChancePercents[q] << "%";
    const int64_t e = piecesFor.at[q];
    EXPECT_LT(chanceWithinEquipment(m, 0, target, e - 1), kChances[q]);
    EXPECT_GE(chanceWithinEquipment(m, 0, target, e), kChances[q]);
  }

  // Both budgets: the pieces alone where the coke cannot bind, the coke alone where the pieces
  // cannot, and below both where both bind.
  const int64_t plenty = 100 * cokeFor.at[kChanceCount - 1];
  const ChanceWithinBoth piecesBind = chanceWithinBoth(m, 0, target, plenty, 1);
  ASSERT_EQ(piecesBind.status, BothStatus::kExact);
  EXPECT_NEAR(piecesBind.chance, chanceWithinEquipment(m, 0, target, 1), kBothClose);
  const int64_t median = cokeFor.at[0];
  const ChanceWithinBoth cokeBinds = chanceWithinBoth(m, 0, target, median, 1000000);
  ASSERT_EQ(cokeBinds.status, BothStatus::kExact);
  EXPECT_NEAR(cokeBinds.chance, chanceWithinCoke(m, 0, target, median), kBothClose);
  const ChanceWithinBoth both = chanceWithinBoth(m, 0, target, median, 2);
  ASSERT_EQ(both.status, BothStatus::kExact);
  EXPECT_LT(both.chance, chanceWithinCoke(m, 0, target, median));
  EXPECT_LT(both.chance, chanceWithinEquipment(m, 0, target, 2));
  EXPECT_GT(both.chance, 0.0);
}

}  // namespace
}  // namespace enhance
