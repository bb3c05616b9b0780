// The line that tells the player why an event bonus was refused.
#pragma once

#include <string>

#include "simulator/rules/event_bonus.h"
#include "simulator/texts/texts.h"

namespace enhance {

// For NoChanceLeft, the line naming the level, ending in "\n"; empty for the other statuses,
// whose ranges the caller states as it reads the bonus.
std::string bonusRefusalMessage(BonusResult result, TextForm form);

}  // namespace enhance
