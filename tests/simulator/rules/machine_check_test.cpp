#include "simulator/rules/machine_check.h"

#include <gtest/gtest.h>

#include <limits>

#include "simulator/rules/attempt_outcomes.h"

namespace enhance {
namespace {

struct CheckCase {
  const char* what;
  void (*change)(Machine&);
  MachineFault fault;
  int32_t level;
};

// Each case breaks (or just keeps to) one rule of the built-in machine.
const CheckCase kCases[] = {
    {"the built-in machine", [](Machine&) {}, MachineFault::None, 0},
    {"the smallest top, its success 0",
     [](Machine& m) {
       m = Machine{};
       m.top = 2;
       m.levels[0] = {1.0, 0, false, 1};
       m.levels[1] = {0.5, 1, true, 0};
       m.levels[2] = {0.0, 2, true, kMaxCokePerAttempt};
     },
     MachineFault::None, 0},
    {"top below 2", [](Machine& m) { m.top = 1; }, MachineFault::TopOutOfRange, 0},
    {"top above 30", [](Machine& m) { m.top = 31; }, MachineFault::TopOutOfRange, 0},
    {"a chance of 0 below the top", [](Machine& m) { m.levels[3].successChance = 0.0; },
     MachineFault::SuccessOutOfRange, 3},
    {"a chance just above 1",
     [](Machine& m) { m.levels[4].successChance = 1.0000000000000002; },
     MachineFault::SuccessOutOfRange, 4},
    {"a NaN chance",
     [](Machine& m) { m.levels[5].successChance = std::numeric_limits<double>::quiet_NaN(); },
     MachineFault::SuccessOutOfRange, 5},
    {"a top that succeeds", [](Machine& m) { m.levels[16].successChance = 0.01; },
     MachineFault::TopSuccessNotZero, 16},
    {"negative coke", [](Machine& m) { m.levels[2].cokePerAttempt = -1; },
     MachineFault::CokeOutOfRange, 2},
    {"coke above a million",
     [](Machine& m) { m.levels[9].cokePerAttempt = kMaxCokePerAttempt + 1; },
     MachineFault::CokeOutOfRange, 9},
    {"a failure that raises the level", [](Machine& m) { m.levels[4].levelAfterFailure = 5; },
     MachineFault::FailToOutOfRange, 4},
    {"a negative level after failure", [](Machine& m) { m.levels[0].levelAfterFailure = -1; },
     MachineFault::FailToOutOfRange, 0},
    {"a lowered top whose old levels stay",
     [](Machine& m) {
       m.top = 10;
       m.levels[10].successChance = 0.0;
     },
     MachineFault::UnusedLevelNotZero, 11},
    // The counters.
    {"counters that keep to every rule",
     [](Machine& m) {
       m.levels[4].destroyChance = 0.05;
       m.levels[4].successStep = 0.01;
       m.levels[4].successMax = 0.95;
       m.levels[4].pity = kMaxMachineStates;
       m.levels[3].successStep = 1.0;
       m.levels[3].successMax = 1.0;
       m.chanceTimeAfter = 16;
     },
     MachineFault::None, 0},
    {"a step above 1", [](Machine& m) { m.levels[5].successStep = 1.0000000000000002; },
     MachineFault::StepOutOfRange, 5},
    {"a NaN step",
     [](Machine& m) { m.levels[5].successStep = std::numeric_limits<double>::quiet_NaN(); },
     MachineFault::StepOutOfRange, 5},
    {"a step with its max below the chance", [](Machine& m) { m.levels[5].successStep = 0.01; },
     MachineFault::MaxOutOfRange, 5},
    {"a max above 1",
     [](Machine& m) {
       m.levels[5].successStep = 0.01;
       m.levels[5].successMax = 1.0000000000000002;
     },
     MachineFault::MaxOutOfRange, 5},
    {"a max that passes 1 beside a destroy chance",
     [](Machine& m) {
       m.levels[5].destroyChance = 0.05;
       m.levels[5].successStep = 0.01;
       m.levels[5].successMax = 0.96;
     },
     MachineFault::ChancesPassOne, 5},
    {"a max without a step", [](Machine& m) { m.levels[5].successMax = 0.9; },
     MachineFault::MaxWithoutStep, 5},
    {"a negative pity", [](Machine& m) { m.levels[6].pity = -1; },
     MachineFault::PityOutOfRange, 6},
    {"a pity past the state cap", [](Machine& m) { m.levels[6].pity = kMaxMachineStates + 1; },
     MachineFault::PityOutOfRange, 6},
    {"a pity at the top", [](Machine& m) { m.levels[16].pity = 1; },
     MachineFault::CounterAtTop, 16},
    {"a step at the top",
     [](Machine& m) {
       m.levels[16].successStep = 0.1;
       m.levels[16].successMax = 0.5;
     },
     MachineFault::CounterAtTop, 16},
    {"a pity above the top",
     [](Machine& m) {
       m.top = 2;
       for (int32_t level = 3; level < kMaxMachineLevels; ++level) m.levels[level] = {};
       m.levels[2].successChance = 0.0;
       m.levels[3].pity = 1;
     },
     MachineFault::UnusedLevelNotZero, 3},
    {"chance time after more drops than the top", [](Machine& m) { m.chanceTimeAfter = 17; },
     MachineFault::ChanceTimeOutOfRange, 0},
    {"a negative chance time", [](Machine& m) { m.chanceTimeAfter = -1; },
     MachineFault::ChanceTimeOutOfRange, 0},
    {"the first problem wins", [](Machine& m) {
       m.levels[7].cokePerAttempt = -1;
       m.levels[6].levelAfterFailure = 7;
     },
     MachineFault::FailToOutOfRange, 6},
};

TEST(MachineCheck, FindsTheFirstBrokenRule) {
  for (const CheckCase& c : kCases) {
    Machine machine = kDesignMachine;
    c.change(machine);
    const MachineProblem problem = findMachineProblem(machine);
    EXPECT_EQ(problem.fault, c.fault) << c.what;
    EXPECT_EQ(problem.level, c.level) << c.what;
    EXPECT_EQ(machineIsValid(machine), c.fault == MachineFault::None) << c.what;
  }
}

// The failures that still raise a chance, against counting them one by one: the first count
// whose chance, in the same long double sum, reaches the ceiling.
TEST(MachineCheck, CountsTheFailuresThatRaiseTheChance) {
  struct Case {
    double success, step, max;
  };
  const Case cases[] = {
      {0.3, 0.03, 0.6}, {0.1, 0.01, 0.2}, {0.45, 0.045, 0.9}, {0.6, 0.06, 1.0},
      {0.5, 0.0, 0.0},  {0.5, 0.5, 0.5},  {0.5, 1.0, 1.0},    {0.5, 1e-4, 0.7},
  };
  for (const Case& c : cases) {
    LevelRule rule{c.success, 0, false, 1};
    rule.successStep = c.step;
    rule.successMax = c.max;
    int32_t oneByOne = 0;
    if (c.step > 0.0)
      while (static_cast<long double>(c.success) +
                 static_cast<long double>(oneByOne) * static_cast<long double>(c.step) <
             static_cast<long double>(c.max))
        ++oneByOne;
    EXPECT_EQ(failuresThatCount(rule), oneByOne) << c.success << " + n * " << c.step;
  }
  // Past any state cap, the count stops at kCounterBeyondStates.
  LevelRule tiny{0.5, 0, false, 1};
  tiny.successStep = 1e-9;
  tiny.successMax = 1.0;
  EXPECT_EQ(failuresThatCount(tiny), kCounterBeyondStates);
}

}  // namespace
}  // namespace enhance
