// How the reports name the machine a run used and its event bonus.
#pragma once

#include <string>

#include "simulator/rules/machine_in_use.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// The machine's name in UTF-8: the file's, or the built-in machine's text.
std::string machineNameUtf8(const MachineInUse& machine);

// The name in `encoding`. A file's name is written as given in UTF-8; in CP932, anything outside
// printable ASCII becomes '?', as in the rules file's messages, since the program carries no
// converter of its own.
std::string machineNameIn(const MachineInUse& machine, TextEncoding encoding);

// The machine's line and, with a bonus, the bonus's line; nothing for the built-in machine as it
// is, whose reports read as they always did.
void printMachineLines(TextOutput& out, const MachineInUse& machine);

}  // namespace enhance
