// The machine a run uses, as the reports name it: the built-in one or one from a rules file,
// with the event bonus already applied to its chances.
#pragma once

#include <string>

#include "simulator/rules/event_bonus.h"
#include "simulator/rules/machine.h"

namespace enhance {

struct MachineInUse {
  std::string name;  // UTF-8; empty for the built-in machine, whose name is a program text
  Machine machine;   // as the passes run it: the bonus applied
  EventBonus bonus;  // kNoBonus when none was given
  bool fromFile;
  int32_t protectFrom = -1;  // the player's protection, as asked (kNoProtection: none)
};

inline MachineInUse builtInMachine() {
  return {{}, kDesignMachine, kNoBonus, false};
}

inline bool hasBonus(const MachineInUse& m) {
  return m.bonus.scale != kNoBonus.scale || m.bonus.add != kNoBonus.add;
}

// The built-in machine as it is: the reports then read as they did before machines were chosen.
inline bool isPlainBuiltIn(const MachineInUse& m) {
  return !m.fromFile && !hasBonus(m);
}

}  // namespace enhance
