// A machine of the enhancement family as data: levels +0..+top, each with its rule. The design's
// machine is one of them (kLevelRules); others come from a rules file. Plain record, fixed size,
// so that a pass can copy it and no part of the program allocates for it.
#pragma once

#include <cstdint>

#include "simulator/rules/machine_rules.h"

namespace enhance {

// A machine has at least levels +0..+2 and at most +0..+30.
inline constexpr int32_t kMinMachineTop = 2;
inline constexpr int32_t kMaxMachineTop = 30;
inline constexpr int32_t kMaxMachineLevels = kMaxMachineTop + 1;
// The most states (a level with what its counters remember) a machine may have: a rules file
// whose counters need more is refused (machine_states.h builds them).
inline constexpr int32_t kMaxMachineStates = 2000;

struct Machine {
  int32_t top;  // the highest level; every attempt there fails
  LevelRule levels[kMaxMachineLevels];  // levels[0..top]; the rest zero
  int32_t replacementLevel = 0;         // where a piece destroyed by a destroy chance is replaced
  bool protectionPerFailure = false;    // one item per protected failure, not per attempt
  // After this many failures in a row that each lowered the level and kept the piece, the next
  // attempt surely succeeds ("chance time"); 0: never.
  int32_t chanceTimeAfter = 0;
};

// The design's machine, from kLevelRules.
constexpr Machine designMachine() {
  Machine machine{};
  machine.top = kTopLevel;
  for (int32_t level = 0; level < kLevelCount; ++level) machine.levels[level] = kLevelRules[level];
  return machine;
}

inline constexpr Machine kDesignMachine = designMachine();

}  // namespace enhance
