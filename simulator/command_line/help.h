// --help, written from the option table: the usage lines, then each question's option, prose and
// range.
#pragma once

#include "simulator/texts/text_output.h"

namespace enhance {

void printHelp(TextOutput& out);

}  // namespace enhance
