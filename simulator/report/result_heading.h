// The opening of a pass's report, the same in the dialogue and in the command line's text:
// the heading, the set, the sets run and succeeded, the rate.
#pragma once

#include "simulator/engine/engine.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/text_output.h"

namespace enhance {

void printResultHeading(TextOutput& out, const SimulationParameters& parameters,
                        const PassResults& results);

}  // namespace enhance
