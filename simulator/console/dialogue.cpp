#include "simulator/console/dialogue.h"

#include <cstring>
#include <memory>

#include "random/sfmt.h"
#include "simulator/console/answer_reader.h"
#include "simulator/engine/engine.h"
#include "simulator/pass/seeded_pass.h"
#include "simulator/pass/tally_guard.h"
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

// One question of the table, read by its form, within its range on the machine. A level's texts
// write that range's high end.
bool askQuestion(Dialogue& d, const Question& q, const Machine& machine, Answers& answers) {
  const Bounds bounds = boundsOnMachine(q, machine);
  const auto accept = [bounds](auto v) { return withinBounds(bounds, static_cast<double>(v)); };
  const int shown = q.kind == QuestionKind::kLevel ? static_cast<int>(bounds.high) : 0;
  if (numberForm(q.kind) == NumberForm::kReal) {
    double value = 0.0;
    return ask(d, q.prompt, q.retry, value, readRealAnswer, accept, shown) &&
           q.land(answers, {nullptr, 0, value});
  }
  int32_t value = 0;
  return ask(d, q.prompt, q.retry, value, readIntegerAnswer, accept, shown) &&
         q.land(answers, {nullptr, value, static_cast<double>(value)});
}

void printTally(Dialogue& d, const ConsumptionTally& tally, double successfulSets, TextId max,
                TextId min, TextId expected) {
  d.out.print(max, tally.maxValue);
  d.out.print(min, tally.minValue);
  d.out.print(expected, expectedValue(tally, successfulSets));
}

// The table's questions that the dialogue asks, in order; false when the input ended before
// all of them were answered.
bool askParameters(Dialogue& d, const Machine& machine, Answers& answers) {
  for (const Question& q : questions())
    if (q.prompt != TextId::empty && !askQuestion(d, q, machine, answers)) return false;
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
  Answers answers = noAnswers();
  SimulationParameters& parameters = answers.parameters;
  d->out.print(TextId::banner);
  printMachineLines(d->out, machine);
  ContinueChoice mode = ContinueChoice::kNewValues;
  while (mode != ContinueChoice::kStop) {
    // The seed of the moment the pass's questions begin, not of their answers.
    const uint32_t seed = io.seeds.seedForPass();
    if (mode == ContinueChoice::kNewValues && !askParameters(*d, machine.machine, answers))
      break;
    // A dear machine's coke per set can pass what the tally holds: ask again rather than run.
    int32_t most = 0;
    const TextId refused = cokeTallyRefusal(machine.machine, parameters, kDialogueTallyTexts, most);
    if (refused != TextId::empty) {
      d->out.print(refused, most);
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
