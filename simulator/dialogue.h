// The console dialogue: questions, passes, report and the continuation menu.
#pragma once

#include <cstdio>

#include "simulator/pass_environment.h"
#include "simulator/texts.h"

namespace enhance {

// Where the dialogue reads and writes, and the world its passes run in. main passes the
// standard streams, the clock and the terminal; tests pass buffers and fixed seeds.
struct DialogueIo {
  FILE* in;
  FILE* out;
  TextEncoding encoding;  // of `out`
  PassEnvironment& environment;
};

// The program: banner, passes until the player answers 0 or the input ends. Returns 0.
int runDialogue(const DialogueIo& io);

}  // namespace enhance
