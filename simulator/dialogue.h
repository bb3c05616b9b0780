// The console dialogue: questions, passes, report and the continuation menu.
#pragma once

#include <cstdint>
#include <cstdio>

#include "simulator/answer_reader.h"
#include "simulator/engine.h"
#include "simulator/parameters.h"
#include "simulator/progress.h"
#include "simulator/texts.h"

namespace enhance {

// Where the dialogue reads and writes, and where each pass gets its seed. main passes the
// standard streams and the clock; tests pass buffers and a fixed seed.
struct DialogueIo {
  FILE* in;
  FILE* out;
  uint32_t (*seedForPass)();
  TextEncoding encoding;            // of `out`
  const ProgressDisplay* progress;  // null: passes show no progress
  // For the tests and the fuzzer, which bound the sets of a pass from outside: watches every
  // pass and may end it early. When set, no progress is shown.
  const PassObserver* observer;
};

// Seconds since 1970-01-01 UTC, modulo 2^32.
uint32_t clockSeed();

// The program: banner, passes until the player answers 0 or the input ends. Returns 0.
int runDialogue(const DialogueIo& io);

// The pieces of the dialogue, for the tests.
struct Dialogue {
  DialogueIo io;
  AnswerReader reader;
};

enum class ContinueChoice { kStop = 0, kSameValues = 1, kNewValues = 2 };

// false when the input ended before all six values were accepted.
bool askParameters(Dialogue& dialogue, SimulationParameters& parameters);
void printReport(Dialogue& dialogue, const SimulationParameters& parameters,
                 const PassResults& results);
// kStop also when the input has ended.
ContinueChoice askContinue(Dialogue& dialogue);

}  // namespace enhance
