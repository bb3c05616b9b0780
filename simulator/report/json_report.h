// The report as data: every figure under a dotted path of names ("exact.attempts_for.50"), in the
// order the text gives them. JSON writes it as it is, CSV flattens it.
#pragma once

#include <nlohmann/json.hpp>

#include "simulator/analysis/exact_report.h"
#include "simulator/report/simulation_report.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// Numbers where there is one and null where there is none (beyond a limit, an empty tally, a
// figure with no spread); a whole number is an integer, a measure a double; an interval is an
// array [low, high]. `simulation` is null for the exact figures alone.
nlohmann::ordered_json reportJson(const SimulationParameters& parameters, const ExactReport& exact,
                                  const SimulationReport* simulation,
                                  const MachineInUse& machine = builtInMachine());

// On one line; ASCII, whatever the output's encoding.
void writeJsonReport(TextOutput& out, const SimulationParameters& parameters,
                     const ExactReport& exact, const SimulationReport* simulation,
                     const MachineInUse& machine = builtInMachine());

}  // namespace enhance
