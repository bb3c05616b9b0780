#include <cstdio>

#include "simulator/dialogue.h"
#include "simulator/terminal.h"

int main() {
  using namespace enhance;
  // Progress goes to standard error, and only to a terminal: output piped or written to a
  // file is exactly the dialogue.
  const ProgressDisplay progress{stderr, encodingFor(stderr), steadyClockSeconds};
  return runDialogue({stdin, stdout, clockSeed, encodingFor(stdout),
                      isTerminal(stderr) ? &progress : nullptr, nullptr});
}
