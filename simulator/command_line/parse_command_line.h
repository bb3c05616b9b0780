// Reads a command line by the option table.
#pragma once

#include "simulator/command_line/command_line_request.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// Parses argv with getopt_long (argv may be permuted). false when the command line is bad: then
// one line on `err` names what is wrong, followed by the hint to --help.
bool parseCommandLine(int argc, char** argv, TextOutput& err, CommandLineRequest& request);

}  // namespace enhance
