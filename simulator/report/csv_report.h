// The report as a header row of dotted names and one row of values: the JSON report flattened.
#pragma once

#include "simulator/analysis/exact_report.h"
#include "simulator/report/simulation_report.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// An interval's two ends are the columns NAME.low and NAME.high, a list of records NAME.0.KEY,
// NAME.1.KEY, ...; a missing number is an empty field, a yes/no true or false, a text quoted.
// ASCII, but for the machine's name, in the output's encoding.
void writeCsvReport(TextOutput& out, const SimulationParameters& parameters,
                    const ExactReport& exact, const SimulationReport* simulation,
                    const MachineInUse& machine = builtInMachine());

}  // namespace enhance
