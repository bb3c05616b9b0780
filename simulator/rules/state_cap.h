// Whether a machine's counters fit the state cap under every choice of protection a player can
// make (each choice is a machine of its own, with its own states), and if not, which counter to
// blame: the first level's pity or success step, from +0 up, whose counter takes the states past
// the cap, or else the chance time. Building states stops soon after the cap, so a refusal costs
// a few builds of some 2000 states, however large the counters.
#pragma once

#include <cstdint>

#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/machine_states.h"

namespace enhance {

enum class StateCapKey { None, Pity, SuccessStep, ChanceTime };

struct StateCapProblem {
  StateCapKey key;
  int32_t level;  // for Pity and SuccessStep; 0 otherwise
};

namespace state_cap_internal {

inline bool tooManyStates(const Machine& machine, int32_t protectFrom) {
  return machineStates(protectedFrom(machine, protectFrom)).tooMany;
}

// The counters added one level at a time, then the chance time, until the states pass the cap.
inline StateCapProblem blame(const Machine& machine, int32_t protectFrom) {
  Machine partial = machine;
  partial.chanceTimeAfter = 0;
  for (int32_t level = 0; level <= machine.top; ++level) {
    partial.levels[level].successStep = 0.0;
    partial.levels[level].successMax = 0.0;
    partial.levels[level].pity = 0;
  }
  for (int32_t level = 0; level <= machine.top; ++level) {
    const LevelRule& rule = machine.levels[level];
    if (rule.pity == 0 && !(rule.successStep > 0.0)) continue;
    partial.levels[level] = rule;
    if (tooManyStates(partial, protectFrom))
      return {rule.pity > 0 ? StateCapKey::Pity : StateCapKey::SuccessStep, level};
  }
  return {StateCapKey::ChanceTime, 0};
}

}  // namespace state_cap_internal

// For a machine that findMachineProblem passes.
inline StateCapProblem findStateCapProblem(const Machine& machine) {
  if (!hasCounters(machine)) return {StateCapKey::None, 0};
  if (state_cap_internal::tooManyStates(machine, kNoProtection))
    return state_cap_internal::blame(machine, kNoProtection);
  for (int32_t from = 0; from <= machine.top; ++from)
    if (machine.levels[from].protectable && state_cap_internal::tooManyStates(machine, from))
      return state_cap_internal::blame(machine, from);
  return {StateCapKey::None, 0};
}

}  // namespace enhance
