#include "simulator/rules/machine_check.h"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace enhance
