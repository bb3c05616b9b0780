// The player's log a command line names, read against the machine it runs on.
#pragma once

#include "simulator/command_line/command_line_request.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// Fills request.answers.logCounts from request.answers.log, once request.machine is settled;
// true at once when no log is named. false when the file cannot be read or is refused: its one
// line on `err`, no usage hint (the file is at fault, not the command line).
bool settleLog(CommandLineRequest& request, TextOutput& err);

}  // namespace enhance
