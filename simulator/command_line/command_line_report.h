// The form the command line's report takes.
#pragma once

#include "simulator/analysis/exact_report.h"
#include "simulator/questions/answers.h"
#include "simulator/report/simulation_report.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// `simulation` is null for the exact figures alone.
void writeReport(TextOutput& out, OutputFormat format, const SimulationParameters& parameters,
                 const ExactReport& exact, const SimulationReport* simulation,
                 const MachineInUse& machine);

}  // namespace enhance
