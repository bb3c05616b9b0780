#include "simulator/rules_file/bonus_message.h"

#include "simulator/texts/formatted_text.h"

namespace enhance {

std::string bonusRefusalMessage(BonusResult result, TextForm form) {
  if (result.status == BonusStatus::TooManyStates)
    return formattedText(form, TextId::bonusTooManyStates, static_cast<int>(kMaxMachineStates));
  if (result.status != BonusStatus::NoChanceLeft) return {};
  return formattedText(form, TextId::bonusNoChanceLeft, static_cast<int>(result.level));
}

}  // namespace enhance
