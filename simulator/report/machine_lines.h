// How the reports name the machine a run used and its event bonus.
#pragma once

#include <string>

#include "simulator/rules/machine_in_use.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// The machine's name in UTF-8: the file's, or the built-in machine's text.
std::string machineNameUtf8(const MachineInUse& machine);

// The name in `form`: the built-in machine's in its language; a file's as given in UTF-8, and in
// CP932 with anything outside printable ASCII as '?' where the system cannot convert it.
std::string machineNameIn(const MachineInUse& machine, TextForm form);

// The machine's line and, with a bonus, the bonus's line; nothing for the built-in machine as it
// is, whose reports read as they always did.
void printMachineLines(TextOutput& out, const MachineInUse& machine);

}  // namespace enhance
