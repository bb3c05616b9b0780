// How a command line's texts are written: --lang and --encoding.
#pragma once

#include <cstdio>

#include "simulator/questions/answers.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// The language and the encoding that argv's --lang and --encoding name, spelt out in full, with
// a value the row takes; read before anything else, so that even the lines about a bad command
// line follow them. `answers` keeps its own values for the options not so given.
void readOutputOptions(int argc, char** argv, Answers& answers);

// `form` with the answers' language, and the encoding named, if any. A Windows console takes its
// text as UTF-8 whatever is named: it gets characters, not bytes.
TextForm formFor(FILE* file, TextForm form, const Answers& answers);

}  // namespace enhance
