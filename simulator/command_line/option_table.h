// The command line's options, one row each: one for each question the command line takes, from
// the question table, and the three that ask for an action. getopt_long's array, the help and
// every error line about an option come from these rows.
#pragma once

#include <cstdint>
#include <span>

#include "simulator/command_line/command_line_request.h"
#include "simulator/questions/question.h"
#include "simulator/texts/texts.h"

namespace enhance {

enum class OptionValue {
  kNone,     // a switch
  kInteger,  // the whole argument a whole number (number_grammar.h), within [low, high]
  kReal,     // the whole argument a decimal real (number_grammar.h), within [low, high]
  kWord,     // any text; the handler says whether it is one it takes
};

// The argument as the handler gets it: the text, and for a number its value.
struct OptionArgument {
  const char* text;  // null for a switch
  int64_t integer;
  double real;
};

// How an option bears on the other options (bits of OptionRow::roles).
enum OptionRole : unsigned {
  kNeededToSimulate = 1u << 0,
  kNeededForExact = 1u << 1,
  kNotWithExact = 1u << 2,
  kKeepsTheDialogue = 1u << 3,  // given alone (with others of its kind), the dialogue runs
  kAnswersAtOnce = 1u << 4,     // the rest of the command line is not looked at
};

struct OptionRow {
  const char* name;  // as typed after "--"
  OptionValue value;
  int64_t low;  // the range of a number
  int64_t high;
  TextId accepts;  // what the value may be, for the error lines; `empty` for a switch
  TextId help;     // its lines in --help; `empty` for an option the usage alone names
  // What applyOption does beyond storing a question's answer in the parameters; may be null.
  bool (*apply)(CommandLineRequest& request, const OptionArgument& argument);
  unsigned roles;
  const Question* question;  // null for an action's switch
};

std::span<const OptionRow> commandLineOptions();

// Stores the argument in the request; false when the value is not one the option takes.
bool applyOption(const OptionRow& row, CommandLineRequest& request, const OptionArgument& argument);

}  // namespace enhance
