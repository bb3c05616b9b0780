// The guard before a pass that counts coke: a dear machine's coke per set can pass what the tally
// holds. One rule, for every door that starts a pass.
#pragma once

#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/texts.h"

namespace enhance {

// The words of a door that refuses such a pass: when not even one attempt's coke fits, and when
// only so many attempts (%d) do.
struct TallyRefusalTexts {
  TextId none;
  TextId tooFew;
};
inline constexpr TallyRefusalTexts kDialogueTallyTexts = {TextId::cokeTallyNone,
                                                          TextId::cokeTallyTooSmall};
inline constexpr TallyRefusalTexts kCommandLineTallyTexts = {TextId::errorCokeTallyNone,
                                                             TextId::errorCokeTallyTooSmall};

// TextId::empty when the pass can run as asked; else the door's words saying why, whose %d (where
// they have one) is `most`.
TextId cokeTallyRefusal(const Machine& machine, const SimulationParameters& parameters,
                        const TallyRefusalTexts& texts, int32_t& most);

}  // namespace enhance
