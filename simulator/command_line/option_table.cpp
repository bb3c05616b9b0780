#include "simulator/command_line/option_table.h"

#include <cassert>
#include <iterator>

namespace enhance {
namespace {

struct Table {
  OptionRow rows[32];
  size_t count;
};

Table buildRows() {
  Table t{};
  assert(questions().size() + 3 <= std::size(t.rows));
  // The questions in the table's order, which is the help's; a yes/no is a switch.
  for (const Question& q : questions())
    t.rows[t.count++] = {q.option, q.valueName != nullptr, q.roles, &q,
                         CommandLineAction::kSimulate};
  // The actions: the usage alone names them.
  t.rows[t.count++] = {"exact", false, 0, nullptr, CommandLineAction::kExact};
  t.rows[t.count++] = {"help", false, kAnswersAtOnce, nullptr, CommandLineAction::kHelp};
  t.rows[t.count++] = {"version", false, kAnswersAtOnce, nullptr, CommandLineAction::kVersion};
  return t;
}

}  // namespace

std::span<const OptionRow> commandLineOptions() {
  static const Table table = buildRows();
  return {table.rows, table.count};
}

}  // namespace enhance
