// The machine a question runs on, settled the same way wherever the question comes from: the
// built-in one or a rules file's, with the event's bonus applied to its chances.
#pragma once

#include <string>

#include "simulator/rules/event_bonus.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules_file/rules_file.h"
#include "simulator/texts/texts.h"

namespace enhance {

// `fromFile` null for the built-in machine. false when the bonus leaves a level no chance or is
// out of its range: `message` then gets the line that says why, in `form` (empty for a range,
// which the caller states as it reads the bonus), and `out` is the machine without the bonus.
bool settleMachineInUse(const NamedMachine* fromFile, EventBonus bonus, TextForm form,
                        MachineInUse& out, std::string& message);

}  // namespace enhance
