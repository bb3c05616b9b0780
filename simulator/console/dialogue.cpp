#include "simulator/console/dialogue.h"

#include <cstring>
#include <memory>

#include "random/sfmt.h"
#include "simulator/console/answer_reader.h"
#include "simulator/engine/engine.h"
#include "simulator/pass/seeded_pass.h"
#include "simulator/questions/question.h"
#include "simulator/report/machine_lines.h"
#include "simulator/report/result_heading.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {
namespace {

struct Dialogue {
  const DialogueIo& io;
  AnswerReader reader;
  TextOutput out;
  TextOutput err;
  int exitStatus;
};

enum class ContinueChoice { kStop = 0, kSameValues = 1, kNewValues = 2 };

// One line on the error stream, with the system's reason; the run then ends with status 1.
void reportFailure(Dialogue& d, TextId id, int error) {
  d.err.print(id, std::strerror(error));
  d.err.flush();
  d.exitStatus = 1;
}

// The player sees every question before the program waits for its answer. false once output
// has failed: nothing more is worth computing for a reader who will not see it.
bool flushOutput(Dialogue& d) {
  if (!d.out.flush() && d.exitStatus == 0) reportFailure(d, TextId::outputFailed, d.out.error);
  return d.out.error == 0;
}

// Prints the prompt, then reads until an answer is accepted (the retry text after each one
// that is not); false when the input ends first, cannot be read, or output has failed. `shown`
// fills a text's %d, where it has one: the highest answer taken.
template <typename Value, typename Accept>
bool ask(Dialogue& d, TextId prompt, TextId retry, Value& field,
         AnswerStatus (*read)(AnswerReader&, Value&), Accept accept, int shown = 0) {
  d.out.print(prompt, shown);
  for (;;) {
    if (!flushOutput(d)) return false;
    Value value{};
    const AnswerStatus status = read(d.reader, value);
    if (status == AnswerStatus::kEnd) return false;
    if (status == AnswerStatus::kReadError) {
      reportFailure(d, TextId::inputFailed, d.reader.readError);
      return false;
    }
    if (status == AnswerStatus::kNumber && accept(value)) {
      field = value;
      return true;
    }
    d.out.print(retry, shown);
  }
}

template <typename Accept>
bool askInteger(Dialogue& d, TextId prompt, TextId retry, int32_t& field, Accept accept) {
  return ask(d, prompt, retry, field, readIntegerAnswer, accept);
}

auto inRange(int32_t low, int32_t high) {
  return [low, high](int32_t v) { return v >= low && v <= high; };
}

// The level questions' texts on a machine whose top is not the built-in one's: its range
// written in.
struct LevelTexts {
  QuestionId question;
  TextId prompt;
  TextId retry;
};
constexpr LevelTexts kLevelTextsOnAnotherTop[] = {
    {QuestionId::initialLevel, TextId::askInitialLevelOf, TextId::retryInitialLevelOf},
    {QuestionId::targetLevel, TextId::askTargetLevelOf, TextId::retryTargetLevelOf},
};

// One question of the table, by the form its answer is read in, within its range on the machine.
bool askQuestion(Dialogue& d, const Question& q, const Machine& machine, SimulationParameters& p) {
  int64_t low = 0, high = 0;
  rangeOnMachine(q, machine, low, high);
  TextId prompt = q.prompt, retry = q.retry;
  if (machine.top != kTopLevel)
    for (const LevelTexts& t : kLevelTextsOnAnotherTop)
      if (t.question == q.id) {
        prompt = t.prompt;
        retry = t.retry;
      }
  // Written so that NaN fails.
  const auto accept = [low, high](auto v) {
    const double x = static_cast<double>(v);
    return x >= static_cast<double>(low) && x <= static_cast<double>(high);
  };
  const int shown = q.kind == QuestionKind::kLevel ? static_cast<int>(high) : 0;
  if (q.realField) return ask(d, prompt, retry, p.*q.realField, readRealAnswer, accept, shown);
  return ask(d, prompt, retry, p.*q.integerField, readIntegerAnswer, accept, shown);
}

void printTally(Dialogue& d, const ConsumptionTally& tally, double successfulSets, TextId max,
                TextId min, TextId expected) {
  d.out.print(max, tally.maxValue);
  d.out.print(min, tally.minValue);
  d.out.print(expected, expectedValue(tally, successfulSets));
}

// The table's questions that the dialogue asks, in order; false when the input ended before
// all of them were answered.
bool askParameters(Dialogue& d, const Machine& machine, SimulationParameters& p) {
  for (const Question& q : questions())
    if (q.prompt != TextId::empty && !askQuestion(d, q, machine, p)) return false;
  return true;
}

void printReport(Dialogue& d, const SimulationParameters& p, const PassResults& results) {
  printResultHeading(d.out, p, results);
  if (p.countCoke == 1)
    printTally(d, results.coke, results.successfulSets, TextId::cokeMax, TextId::cokeMin,
               TextId::cokeExpected);
  if (p.countEquipment == 1)
    printTally(d, results.equipment, results.successfulSets, TextId::equipmentMax,
               TextId::equipmentMin, TextId::equipmentExpected);
}

// kStop also when the input has ended.
ContinueChoice askContinue(Dialogue& d) {
  int32_t choice = 0;
  if (!askInteger(d, TextId::askContinue, TextId::retryContinue, choice, inRange(0, 2)))
    return ContinueChoice::kStop;
  return static_cast<ContinueChoice>(choice);
}

}  // namespace

int runDialogue(const DialogueIo& io) {
  // The reader holds one answer of up to 4 KB, the results a few megabytes: both on the heap,
  // once per run.
  const std::unique_ptr<Dialogue> d(new Dialogue{io, {}, io.out, io.err, 0});
  const PassResultsHolder results = newPassResults();
  const auto scratch = std::make_unique<PassScratch>();
  initAnswerReader(d->reader, io.in);

  const MachineInUse builtIn = builtInMachine();
  const MachineInUse& machine = io.machine ? *io.machine : builtIn;
  SimulationParameters parameters{};
  d->out.print(TextId::banner);
  printMachineLines(d->out, machine);
  ContinueChoice mode = ContinueChoice::kNewValues;
  while (mode != ContinueChoice::kStop) {
    // The seed of the moment the pass's questions begin, not of their answers.
    const uint32_t seed = io.seeds.seedForPass();
    if (mode == ContinueChoice::kNewValues && !askParameters(*d, machine.machine, parameters))
      break;
    // A dear machine's coke per set can pass what the tally holds: ask again rather than run.
    if (parameters.countCoke == 1 && !tallyHoldsPass(machine.machine, parameters)) {
      const int32_t most = mostAttemptsTallied(machine.machine, parameters);
      if (most == 0)
        d->out.print(TextId::cokeTallyNone);
      else
        d->out.print(TextId::cokeTallyTooSmall, most);
      mode = ContinueChoice::kNewValues;
      continue;
    }
    d->out.print(TextId::announcement);
    if (!flushOutput(*d)) break;
    runSeededPass(theGenerator, machine.machine, seed, parameters, io.threads, *results, *scratch,
                  io.environment);
    printReport(*d, parameters, *results);
    mode = askContinue(*d);
  }
  flushOutput(*d);
  return d->exitStatus;
}

}  // namespace enhance
