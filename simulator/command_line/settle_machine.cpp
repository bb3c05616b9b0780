#include "simulator/command_line/settle_machine.h"

#include <string>

#include "simulator/rules_file/bonus_message.h"
#include "simulator/rules_file/rules_file.h"

namespace enhance {

bool settleMachine(CommandLineRequest& r, TextOutput& err) {
  r.machine = builtInMachine();
  if (r.rules) {
    NamedMachine named;
    std::string message;
    if (readRulesFile(r.rules, err.encoding, named, message) != RulesFileStatus::Read) {
      // The file is at fault, not the command line: its line alone, no usage hint.
      err.put(message.c_str());
      return false;
    }
    r.machine = {named.name, named.machine, kNoBonus, true};
  }
  r.machine.bonus = r.bonus;
  if (!hasBonus(r.machine)) return true;
  // The option table has already held the scale and the points to their ranges.
  const BonusResult result = applyEventBonus(r.machine.machine, r.bonus);
  if (result.status == BonusStatus::Applied) return true;
  err.put(bonusRefusalMessage(result, err.encoding).c_str());
  err.print(TextId::usageHint);
  return false;
}

}  // namespace enhance
