// Whether a machine is one the program can run: the same rules for a machine read from a file
// and one built in code. constexpr, so that a table in the source is checked as it compiles.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

// The dearest attempt a machine may ask for: a million coke, so that a set of 10000 attempts
// stays far inside the 32-bit count of one set's coke.
inline constexpr int32_t kMaxCokePerAttempt = 1000000;

enum class MachineFault {
  None,
  TopOutOfRange,        // top outside kMinMachineTop..kMaxMachineTop
  SuccessOutOfRange,    // below top, a chance outside (0, 1] (NaN included)
  TopSuccessNotZero,    // the top never succeeds: there is no level above it
  CokeOutOfRange,       // outside 0..kMaxCokePerAttempt
  FailToOutOfRange,     // outside 0..level: a failure never raises the level
  UnusedLevelNotZero,   // above top, every entry stays zero, as machine.h promises
  DestroyOutOfRange,    // a destroy chance outside [0, 1), or beside failures that all destroy
  ChancesPassOne,       // success + destroy above 1
  ProtectedFailToOutOfRange,  // outside 0..level
  ReplacementOutOfRange,      // the machine's replacement level outside 0..top
};

struct MachineProblem {
  MachineFault fault;
  int32_t level;  // where; 0 for TopOutOfRange and None
};

// The first problem, level by level from +0 (at each level: success, coke, fail_to, destroy,
// protected_fail_to), then the machine's replacement level.
constexpr MachineProblem findMachineProblem(const Machine& machine) {
  if (machine.top < kMinMachineTop || machine.top > kMaxMachineTop)
    return {MachineFault::TopOutOfRange, 0};
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    const LevelRule& rule = machine.levels[level];
    if (level > machine.top) {
      if (rule.successChance != 0.0 || rule.levelAfterFailure != 0 || rule.failureLosesPiece ||
          rule.cokePerAttempt != 0 || rule.destroyChance != 0.0 || rule.protectable ||
          rule.protectedFailTo != 0 || rule.protection != ProtectionUse::kNone)
        return {MachineFault::UnusedLevelNotZero, level};
      continue;
    }
    // Written so that a NaN fails each test.
    if (level < machine.top && !(rule.successChance > 0.0 && rule.successChance <= 1.0))
      return {MachineFault::SuccessOutOfRange, level};
    if (level == machine.top && !(rule.successChance == 0.0))
      return {MachineFault::TopSuccessNotZero, level};
    if (rule.cokePerAttempt < 0 || rule.cokePerAttempt > kMaxCokePerAttempt)
      return {MachineFault::CokeOutOfRange, level};
    if (rule.levelAfterFailure < 0 || rule.levelAfterFailure > level)
      return {MachineFault::FailToOutOfRange, level};
    if (!(rule.destroyChance >= 0.0 && rule.destroyChance < 1.0) ||
        (rule.destroyChance > 0.0 && rule.failureLosesPiece))
      return {MachineFault::DestroyOutOfRange, level};
    if (rule.successChance + rule.destroyChance > 1.0) return {MachineFault::ChancesPassOne, level};
    if (rule.protectedFailTo < 0 || rule.protectedFailTo > level ||
        (!rule.protectable && (rule.protectedFailTo != 0 || rule.protection != ProtectionUse::kNone)))
      return {MachineFault::ProtectedFailToOutOfRange, level};
  }
  if (machine.replacementLevel < 0 || machine.replacementLevel > machine.top)
    return {MachineFault::ReplacementOutOfRange, 0};
  return {MachineFault::None, 0};
}

constexpr bool machineIsValid(const Machine& machine) {
  return findMachineProblem(machine).fault == MachineFault::None;
}

static_assert(machineIsValid(kDesignMachine));

}  // namespace enhance
