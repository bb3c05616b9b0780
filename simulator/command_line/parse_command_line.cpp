#include "simulator/command_line/parse_command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/command_line/option_table.h"
#include "simulator/command_line/settle_machine.h"
#include "simulator/questions/level_price.h"
#include "simulator/questions/number_grammar.h"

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

// The whole argument a number of the grammar all answers are read by, within [low, high].
bool parseInteger(const char* s, int64_t low, int64_t high, int64_t& value) {
  int64_t v = 0;
  if (!readWholeInteger(s, v) || v < low || v > high) return false;
  value = v;
  return true;
}

bool parseReal(const char* s, int64_t low, int64_t high, double& value) {
  double v = 0.0;
  // Written so that an overflow to infinity fails.
  if (!readWholeReal(s, v) || !(v >= static_cast<double>(low) && v <= static_cast<double>(high)))
    return false;
  value = v;
  return true;
}

bool applyValue(const OptionRow& row, const char* value, TextOutput& err, CommandLineRequest& r) {
  OptionArgument argument{value, 0, 0.0};
  bool ok = true;
  if (row.value == OptionValue::kInteger)
    ok = parseInteger(value, row.low, row.high, argument.integer);
  else if (row.value == OptionValue::kReal)
    ok = parseReal(value, row.low, row.high, argument.real);
  if (ok && applyOption(row, r, argument)) return true;
  err.print(TextId::errorBadValue, row.name, value, text(row.accepts, err.encoding));
  return usageHint(err);
}

// A level's value, held until the machine is known: its range follows the machine's top.
struct HeldLevel {
  const OptionRow* row;
  const char* value;
};

bool applyLevel(const HeldLevel& held, const Machine& machine, TextOutput& err,
                CommandLineRequest& r) {
  int64_t low = 0, high = 0;
  rangeOnMachine(*held.row->question, machine, low, high);
  OptionArgument argument{held.value, 0, 0.0};
  if (parseInteger(held.value, low, high, argument.integer) && applyOption(*held.row, r, argument))
    return true;
  const std::string accepts = acceptsOnMachine(*held.row->question, machine, err.encoding);
  err.print(TextId::errorBadValue, held.row->name, held.value, accepts.c_str());
  return usageHint(err);
}

// The option as typed, without any "=value", for the unknown-option line.
void nameOfUnknown(const char* argument, char* name, size_t size) {
  const size_t length = std::strcspn(argument, "=");
  std::snprintf(name, size, "%.*s", static_cast<int>(length), argument);
}

// Each --buy below the target; a +0 piece is a new piece, so its price is --equipment-price's.
bool buysFitTheTarget(CommandLineRequest& r, TextOutput& err) {
  const Question& buy = question(QuestionId::buy);
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    const char* given = r.buyText[level];
    if (!given) continue;
    const int64_t price = r.prices.prices.pieceAt[level];
    const bool newPiece = level == 0;
    if (!buyFitsTarget(level, price, r.parameters.targetLevel, r.equipmentPriceGiven,
                       r.prices.prices.piece)) {
      err.print(TextId::errorBadValue, buy.option, given, text(buy.accepts, err.encoding));
      return usageHint(err);
    }
    if (newPiece) r.prices.prices.piece = price;
  }
  return true;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, TextOutput& err, CommandLineRequest& r) {
  r = {CommandLineAction::kSimulate,
       {},
       false,
       0,
       OutputFormat::kText,
       0,
       nullptr,
       {},
       {},
       false,
       false,
       noPricesAsked(),
       {},
       nullptr,
       kNoBonus,
       builtInMachine()};
  std::vector<HeldLevel> levels;
  const std::span<const OptionRow> rows = commandLineOptions();
  std::vector<option> longOptions;
  for (size_t i = 0; i < rows.size(); ++i)
    longOptions.push_back({rows[i].name,
                           rows[i].value == OptionValue::kNone ? no_argument : required_argument,
                           nullptr, kFirstRowId + static_cast<int>(i)});
  longOptions.push_back({nullptr, 0, nullptr, 0});
  std::vector<bool> seen(rows.size());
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
      err.print(TextId::errorMissingValue, row.name, text(row.accepts, err.encoding));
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
    seen[static_cast<size_t>(id - kFirstRowId)] = true;
    if (row.value == OptionValue::kNone)
      applyOption(row, r, {nullptr, 0, 0.0});
    else if (row.question && row.question->kind == QuestionKind::kLevel)
      levels.push_back({&row, optarg});
    else if (!applyValue(row, optarg, err, r))
      return false;
    if (row.roles & kAnswersAtOnce) return true;
  }
  if (optind < argc) {
    err.print(TextId::errorStrayArgument, argv[optind]);
    return usageHint(err);
  }
  if (!settleMachine(r, err)) return false;
  for (const HeldLevel& held : levels)
    if (!applyLevel(held, r.machine.machine, err, r)) return false;

  bool onlyDialogueOptions = true;
  for (size_t i = 0; i < rows.size(); ++i)
    if (seen[i] && !(rows[i].roles & kKeepsTheDialogue)) onlyDialogueOptions = false;
  if (r.action == CommandLineAction::kSimulate && onlyDialogueOptions) {
    r.action = CommandLineAction::kDialogue;
    return true;
  }
  const bool exact = r.action == CommandLineAction::kExact;
  if (exact)
    for (size_t i = 0; i < rows.size(); ++i)
      if (seen[i] && (rows[i].roles & kNotWithExact)) {
        err.print(TextId::errorExactWith, rows[i].name);
        return usageHint(err);
      }
  const unsigned needed = exact ? kNeededForExact : kNeededToSimulate;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!seen[i] && (rows[i].roles & needed)) {
      err.print(TextId::errorMissingOption, rows[i].name, text(rows[i].accepts, err.encoding));
      return usageHint(err);
    }
  return buysFitTheTarget(r, err);
}

void printHelp(TextOutput& out) {
  out.print(TextId::helpUsage);
  for (const OptionRow& row : commandLineOptions()) out.print(row.help);
}

}  // namespace enhance
