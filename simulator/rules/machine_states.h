// A machine's states: its level and, on a machine with counters, what it remembers besides
// (failures in a row at the level, drops in a row). Built once, before any analysis or pass, by
// following every outcome from every level. States 0..top are the levels with their counters
// at zero, so a machine without counters has exactly its levels as states, in level order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine.h"

namespace enhance {

struct MachineState {
  int32_t level;
  AttemptCounters counters;
  AttemptOutcomes outcomes;  // each outcome's `to` is a level, its state is toState
  int32_t toState[3];
};

struct MachineStates {
  int32_t levels = 0;               // machine.top + 1: the first states
  std::vector<MachineState> states;  // empty when the machine has more than kMaxMachineStates
  bool tooMany = false;
};

// Every state a piece can stand on, breadth first from the levels, so that the order depends
// on the machine alone.
inline MachineStates machineStates(const Machine& machine) {
  MachineStates result;
  result.levels = machine.top + 1;
  std::map<std::pair<int32_t, std::pair<int32_t, int32_t>>, int32_t> index;
  const auto key = [](int32_t level, AttemptCounters c) {
    return std::make_pair(level, std::make_pair(c.failuresHere, c.dropsInRow));
  };
  const auto add = [&](int32_t level, AttemptCounters counters) {
    const auto [at, added] =
        index.emplace(key(level, counters), static_cast<int32_t>(result.states.size()));
    if (added) result.states.push_back({level, counters, {}, {0, 0, 0}});
    return at->second;
  };
  for (int32_t level = 0; level <= machine.top; ++level) add(level, {});
  for (std::size_t s = 0; s < result.states.size(); ++s) {
    if (result.states.size() > static_cast<std::size_t>(kMaxMachineStates)) {
      result.states.clear();
      result.tooMany = true;
      return result;
    }
    const AttemptOutcomes o =
        attemptOutcomes(machine, result.states[s].level, result.states[s].counters);
    int32_t toState[3] = {0, 0, 0};
    for (int32_t i = 0; i < o.count; ++i) toState[i] = add(o.outcomes[i].to, o.outcomes[i].after);
    MachineState& state = result.states[s];  // after the adds, which may move the vector
    state.outcomes = o;
    for (int32_t i = 0; i < 3; ++i) state.toState[i] = toState[i];
  }
  if (result.states.size() > static_cast<std::size_t>(kMaxMachineStates)) {
    result.states.clear();
    result.tooMany = true;
  }
  return result;
}

}  // namespace enhance
