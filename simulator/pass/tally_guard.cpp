#include "simulator/pass/tally_guard.h"

#include "simulator/engine/consumption_tally.h"

namespace enhance {

TextId cokeTallyRefusal(const Machine& machine, const SimulationParameters& p,
                        const TallyRefusalTexts& texts, int32_t& most) {
  most = 0;
  if (p.countCoke != 1 || tallyHoldsPass(machine, p)) return TextId::empty;
  most = mostAttemptsTallied(machine, p);
  return most == 0 ? texts.none : texts.tooFew;
}

}  // namespace enhance
