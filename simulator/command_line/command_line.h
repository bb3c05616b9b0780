// The command line for scripts, beside the dialogue: one pass with no questions, or the exact
// figures alone, reported as text, JSON or CSV.
#pragma once

#include <cstdio>

#include "simulator/console/progress.h"
#include "simulator/engine/pass_environment.h"
#include "simulator/pass/seed_source.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// Where the command line writes, and the world its pass runs in (the progress line, and the seed
// when --seed is not given). main passes the standard streams, the console and the clock; tests
// pass buffers.
struct CommandLineIo {
  FILE* in;  // for the dialogue, when only --threads, --rules and the bonuses are given
  TextOutput out;
  TextOutput err;
  PassEnvironment& environment;
  SeedSource& seeds;
  // A trial loop form forced by the environment: told, with the reason, when it declines the
  // machine in use (a slower form then runs the sets, with the same results).
  bool formForced = false;
  // The progress line `environment` draws, written as --lang and --encoding say; null for none.
  ProgressDisplay* progress = nullptr;
};

// Parses argv with getopt_long (argv may be permuted), --lang and --encoding first so that every
// line follows them, and runs what it asks for: a pass, the exact figures, or, with only
// --threads, --rules, the bonuses, --lang and --encoding, the dialogue. Returns the exit status:
// 0; 1 when the output could not be written (one line on `err` says why); 2 for a bad command
// line, rules file or bonus, reported on `err` before anything is simulated.
int runCommandLine(int argc, char** argv, const CommandLineIo& io);

}  // namespace enhance
