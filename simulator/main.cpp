#include <cstdio>

#include "simulator/dialogue.h"
#include "simulator/terminal.h"

int main() {
  using namespace enhance;
  return runDialogue({stdin, stdout, clockSeed, encodingFor(stdout), nullptr});
}
