#include <cstdio>

#include "simulator/console_environment.h"
#include "simulator/dialogue.h"
#include "simulator/terminal.h"

int main() {
  using namespace enhance;
  // Progress goes to standard error, and only to a terminal: output piped or written to a
  // file is exactly the dialogue.
  const ProgressDisplay progress{stderr, encodingFor(stderr), terminalTakesEscapes()};
  ConsoleEnvironment environment(isTerminal(stderr) ? &progress : nullptr);
  return runDialogue(
      {stdin, stdout, encodingFor(stdout), stderr, encodingFor(stderr), environment});
}
