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
  // The counters.
  StepOutOfRange,        // a success step outside [0, 1] (NaN included)
  MaxOutOfRange,         // beside a step, a success max below the chance or above 1
  MaxWithoutStep,        // a success max where no step raises the chance
  PityOutOfRange,        // outside 0..kMaxMachineStates: more would pass the state cap alone
  CounterAtTop,          // a step or a pity at the top, which never succeeds
  ChanceTimeOutOfRange,  // outside 0..top: more drops in a row than there are levels
};

struct MachineProblem {
  MachineFault fault;
  int32_t level;  // where; 0 for TopOutOfRange and None
};

// The first problem, level by level from +0 (at each level: success, coke, fail_to, destroy,
// protected_fail_to, success_step, success_max, pity), then the machine's replacement level and
// its chance time. A success max beside a destroy chance that lets the chance pass 1 is
// ChancesPassOne, as a success that does.
constexpr MachineProblem findMachineProblem(const Machine& machine) {
  if (machine.top < kMinMachineTop || machine.top > kMaxMachineTop)
    return {MachineFault::TopOutOfRange, 0};
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    const LevelRule& rule = machine.levels[level];
    if (level > machine.top) {
      if (rule.successChance != 0.0 || rule.levelAfterFailure != 0 || rule.failureLosesPiece ||
          rule.cokePerAttempt != 0 || rule.destroyChance != 0.0 || rule.protectable ||
          rule.protectedFailTo != 0 || rule.protection != ProtectionUse::kNone ||
          rule.successStep != 0.0 || rule.successMax != 0.0 || rule.pity != 0)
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
    if (!(rule.successStep >= 0.0 && rule.successStep <= 1.0))
      return {MachineFault::StepOutOfRange, level};
    if (level == machine.top && rule.successStep != 0.0) return {MachineFault::CounterAtTop, level};
    if (rule.successStep > 0.0) {
      if (!(rule.successMax >= rule.successChance && rule.successMax <= 1.0))
        return {MachineFault::MaxOutOfRange, level};
      if (rule.successMax + rule.destroyChance > 1.0) return {MachineFault::ChancesPassOne, level};
    } else if (rule.successMax != 0.0) {
      return {MachineFault::MaxWithoutStep, level};
    }
    if (rule.pity < 0 || rule.pity > kMaxMachineStates) return {MachineFault::PityOutOfRange, level};
    if (level == machine.top && rule.pity != 0) return {MachineFault::CounterAtTop, level};
  }
  if (machine.replacementLevel < 0 || machine.replacementLevel > machine.top)
    return {MachineFault::ReplacementOutOfRange, 0};
  // Drops in a row each lower the level, so more than top of them never happen.
  if (machine.chanceTimeAfter < 0 || machine.chanceTimeAfter > machine.top)
    return {MachineFault::ChanceTimeOutOfRange, 0};
  return {MachineFault::None, 0};
}

constexpr bool machineIsValid(const Machine& machine) {
  return findMachineProblem(machine).fault == MachineFault::None;
}

static_assert(machineIsValid(kDesignMachine));

}  // namespace enhance
