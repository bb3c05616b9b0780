#include <cstdio>

#include "simulator/command_line/command_line.h"
#include "simulator/console/console_environment.h"
#include "simulator/console/dialogue.h"
#include "simulator/console/terminal.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/platform/platform.h"

int main(int argc, char** argv) {
  using namespace enhance;
  platform::prepareStandardStreams();
  // Forces the forms of the hot paths for a comparison; the default is the fastest the CPU has.
  applyPathFromEnvironment();
  // Progress goes to standard error, and only to a terminal: output piped or written to a
  // file is exactly the dialogue.
  const ProgressDisplay progress{stderr, encodingFor(stderr), terminalTakesEscapes()};
  ConsoleEnvironment environment(isTerminal(stderr) ? &progress : nullptr);
  if (argc > 1)
    return runCommandLine(
        argc, argv, {stdin, stdout, stderr, encodingFor(stdout), encodingFor(stderr), environment});
  return runDialogue(
      {stdin, stdout, encodingFor(stdout), stderr, encodingFor(stderr), environment});
}
