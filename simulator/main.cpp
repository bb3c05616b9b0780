#include <cstdio>

#include "simulator/command_line/command_line.h"
#include "simulator/console/console_environment.h"
#include "simulator/console/dialogue.h"
#include "simulator/console/terminal.h"
#include "simulator/engine/trial_loop.h"

int main(int argc, char** argv) {
  using namespace enhance;
  // Forces the forms of the hot paths for a comparison; the default is the fastest the CPU has.
  applyPathFromEnvironment();
  // Progress goes to standard error, and only to a terminal: output piped or written to a
  // file is exactly the dialogue.
  const ProgressDisplay progress{stderr, encodingFor(stderr), terminalTakesEscapes()};
  ConsoleEnvironment environment(isTerminal(stderr) ? &progress : nullptr);
  const TextOutput out{stdout, encodingFor(stdout)};
  const TextOutput err{stderr, encodingFor(stderr)};
  if (argc > 1) return runCommandLine(argc, argv, {stdin, out, err, environment});
  return runDialogue({stdin, out, err, environment});
}
