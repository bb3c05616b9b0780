#include <cstdio>

#include "simulator/dialogue.h"

int main() {
  return enhance::runDialogue(
      {stdin, stdout, enhance::clockSeed, enhance::TextEncoding::Cp932, nullptr});
}
