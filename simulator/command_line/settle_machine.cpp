#include "simulator/command_line/settle_machine.h"

#include <string>

#include "simulator/rules_file/machine_settling.h"
#include "simulator/rules_file/rules_file.h"

namespace enhance {

bool settleMachine(CommandLineRequest& r, TextOutput& err) {
  NamedMachine named;
  std::string message;
  if (r.answers.rules &&
      readRulesFile(r.answers.rules, err.form, named, message) != RulesFileStatus::Read) {
    // The file is at fault, not the command line: its line alone, no usage hint.
    err.put(message.c_str());
    return false;
  }
  // The option table has already held the scale and the points to their ranges.
  if (settleMachineInUse(r.answers.rules ? &named : nullptr, r.answers.bonus, err.form, r.machine, message))
    return true;
  err.put(message.c_str());
  err.print(TextId::usageHint);
  return false;
}

}  // namespace enhance
