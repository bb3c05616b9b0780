// The machine a command line runs on: the built-in one or its rules file's, with its event bonus.
#pragma once

#include "simulator/command_line/command_line_request.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// Fills request.machine from request.rules and request.bonus. false when the file cannot be read
// or is refused (its one line on `err`), or the bonus leaves a level no chance (its line and the
// usage hint on `err`).
bool settleMachine(CommandLineRequest& request, TextOutput& err);

}  // namespace enhance
