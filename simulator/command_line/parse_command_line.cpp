#include "simulator/command_line/parse_command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/command_line/option_table.h"
#include "simulator/command_line/settle_log.h"
#include "simulator/command_line/settle_machine.h"

namespace enhance {
namespace {

// getopt_long returns an option's row as this plus its index: above every character it may
// return for itself.
constexpr int kFirstRowId = 256;

// Always false, for `return usageHint(err)` after the line saying what is wrong.
bool usageHint(TextOutput& err) {
  err.print(TextId::usageHint);
  return false;
}

bool badValue(TextOutput& err, const Question& q, const char* value, const Machine& machine) {
  const std::string accepts = acceptsOnMachine(q, machine, err.form);
  err.print(TextId::errorBadValue, q.option, value, accepts.c_str());
  return usageHint(err);
}

// A level's value, held until the machine is known: its range follows the machine's top.
struct HeldLevel {
  const Question* question;
  const char* value;
};

// What the options read so far: the rows seen and the levels held.
struct Reading {
  std::vector<bool> seen;
  std::vector<HeldLevel> levels;
};

// The option as typed, without any "=value", for the unknown-option line.
void nameOfUnknown(const char* argument, char* name, size_t size) {
  const size_t length = std::strcspn(argument, "=");
  std::snprintf(name, size, "%.*s", static_cast<int>(length), argument);
}

// One option getopt_long has found: stored, or held when it is a level. false on a bad value.
bool takeOption(const OptionRow& row, const char* value, TextOutput& err, CommandLineRequest& r,
                Reading& reading) {
  const Question* q = row.question;
  if (!q) {
    r.action = row.action;
    return true;
  }
  if (q->kind == QuestionKind::kLevel) {
    reading.levels.push_back({q, value});
    return true;
  }
  // Only a level's range follows the machine, so any machine reads the rest.
  if (landAnswer(*q, r.machine.machine, value, r.answers)) return true;
  return badValue(err, *q, value, r.machine.machine);
}

// getopt_long's loop over argv. false when the command line is bad; `done` when an option that
// answers at once was given.
bool readOptions(int argc, char** argv, std::span<const OptionRow> rows, TextOutput& err,
                 CommandLineRequest& r, Reading& reading, bool& done) {
  std::vector<option> longOptions;
  for (size_t i = 0; i < rows.size(); ++i)
    longOptions.push_back({rows[i].name, rows[i].takesValue ? required_argument : no_argument,
                           nullptr, kFirstRowId + static_cast<int>(i)});
  longOptions.push_back({nullptr, 0, nullptr, 0});
  const auto rowOf = [&](int id) -> const OptionRow& {
    return rows[static_cast<size_t>(id - kFirstRowId)];
  };
  // 0 starts getopt afresh (the tests parse many command lines in one process); the leading
  // ':' tells a missing value from an unknown option; messages are ours.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int id = getopt_long(argc, argv, ":", longOptions.data(), nullptr);
    if (id == -1) break;
    // A value given to an option that takes none is '?' to glibc and ':' to BSD's getopt_long
    // (MinGW's): the '=' tells them apart.
    const bool valueGiven = id == ':' && std::strchr(argv[optind - 1], '=') != nullptr;
    if (id == ':' && !valueGiven) {
      const OptionRow& row = rowOf(optopt);
      const std::string accepts = acceptsOnMachine(*row.question, r.machine.machine, err.form);
      err.print(TextId::errorMissingValue, row.name, accepts.c_str());
      return usageHint(err);
    }
    if (id == '?' || valueGiven) {
      if (optopt >= kFirstRowId) {
        err.print(TextId::errorNoValueTaken, rowOf(optopt).name);
        return usageHint(err);
      }
      char name[256];
      nameOfUnknown(argv[optind - 1], name, sizeof name);
      err.print(TextId::errorUnknownOption, name);
      return usageHint(err);
    }
    const OptionRow& row = rowOf(id);
    reading.seen[static_cast<size_t>(id - kFirstRowId)] = true;
    if (!takeOption(row, row.takesValue ? optarg : nullptr, err, r, reading)) return false;
    if (row.roles & kAnswersAtOnce) {
      done = true;
      return true;
    }
  }
  if (optind < argc) {
    err.print(TextId::errorStrayArgument, argv[optind]);
    return usageHint(err);
  }
  return true;
}

// What the options given ask for, by their roles: the dialogue when only options that keep it
// are given; else every option the action needs and none it refuses.
bool settleAction(std::span<const OptionRow> rows, const Reading& reading, TextOutput& err,
                  CommandLineRequest& r) {
  bool onlyDialogueOptions = true;
  for (size_t i = 0; i < rows.size(); ++i)
    if (reading.seen[i] && !(rows[i].roles & kKeepsTheDialogue)) onlyDialogueOptions = false;
  if (r.action == CommandLineAction::kSimulate && onlyDialogueOptions) {
    r.action = CommandLineAction::kDialogue;
    return true;
  }
  const bool exact = r.action == CommandLineAction::kExact;
  if (exact)
    for (size_t i = 0; i < rows.size(); ++i)
      if (reading.seen[i] && (rows[i].roles & kNotWithExact)) {
        err.print(TextId::errorExactWith, rows[i].name);
        return usageHint(err);
      }
  const unsigned needed = exact ? kNeededForExact : kNeededToSimulate;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!reading.seen[i] && (rows[i].roles & needed)) {
      const std::string accepts =
          acceptsOnMachine(*rows[i].question, r.machine.machine, err.form);
      err.print(TextId::errorMissingOption, rows[i].name, accepts.c_str());
      return usageHint(err);
    }
  return true;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, TextOutput& err, CommandLineRequest& r) {
  r = {CommandLineAction::kSimulate, noAnswers(), builtInMachine()};
  const std::span<const OptionRow> rows = commandLineOptions();
  Reading reading{std::vector<bool>(rows.size()), {}};
  bool done = false;
  if (!readOptions(argc, argv, rows, err, r, reading, done)) return false;
  if (done) return true;
  if (!settleMachine(r, err)) return false;
  for (const HeldLevel& held : reading.levels)
    if (!landAnswer(*held.question, r.machine.machine, held.value, r.answers))
      return badValue(err, *held.question, held.value, r.machine.machine);
  if (!settleAction(rows, reading, err, r)) return false;
  if (const char* unfit = buysFitTheTarget(r.answers))
    return badValue(err, question(QuestionId::buy), unfit, r.machine.machine);
  playAsAnswered(r.machine, r.answers);
  // Read last: a bad command line is told before any file is opened.
  return settleLog(r, err);
}

}  // namespace enhance
