// The command line's options, one row each: one for each question of the question table, then
// the three that ask for an action. getopt_long's array, the usage, the help and every error line
// about an option come from these rows.
#pragma once

#include <span>

#include "simulator/command_line/command_line_request.h"
#include "simulator/questions/question.h"

namespace enhance {

// How an action bears on the rest of the command line (bits of OptionRow::roles, beside the
// questions' own roles).
enum ActionRole : unsigned {
  kAnswersAtOnce = 1u << 8,  // the rest of the command line is not looked at
};

struct OptionRow {
  const char* name;          // as typed after "--"
  bool takesValue;
  unsigned roles;            // the question's roles, or an action's
  const Question* question;  // null for an action's switch
  CommandLineAction action;  // what an action's switch asks for
};

std::span<const OptionRow> commandLineOptions();

}  // namespace enhance
