// The console dialogue: questions, passes, report and the continuation menu.
#pragma once

#include <cstdio>

#include "simulator/engine/pass_environment.h"
#include "simulator/pass/seed_source.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// Where the dialogue reads and writes, and the world its passes run in. main passes the
// standard streams, the terminal and the clock's seeds; tests pass buffers and fixed seeds.
struct DialogueIo {
  FILE* in;
  TextOutput out;
  TextOutput err;  // for the one line that says why the run failed
  PassEnvironment& environment;
  SeedSource& seeds;
  int threads = 0;  // for each pass; 0: as many as the pass gains from
  // The machine the questions' ranges follow and the report names; null for the built-in one.
  const MachineInUse* machine = nullptr;
};

// The program: banner, passes until the player answers 0 or the input ends. Returns the exit
// status: 0, or 1 when the input could not be read or the output could not be written (then
// one line on `err` says why, and no further pass is run).
int runDialogue(const DialogueIo& io);

}  // namespace enhance
