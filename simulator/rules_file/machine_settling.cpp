#include "simulator/rules_file/machine_settling.h"

#include "simulator/rules_file/bonus_message.h"

namespace enhance {

bool settleMachineInUse(const NamedMachine* fromFile, EventBonus bonus, TextForm form,
                        MachineInUse& out, std::string& message) {
  out = fromFile ? MachineInUse{fromFile->name, fromFile->machine, kNoBonus, true}
                 : builtInMachine();
  if (bonus.scale == kNoBonus.scale && bonus.add == kNoBonus.add) return true;
  const BonusResult result = applyEventBonus(out.machine, bonus);
  if (result.status == BonusStatus::Applied) {
    out.bonus = bonus;
    return true;
  }
  message = bonusRefusalMessage(result, form);
  return false;
}

}  // namespace enhance
