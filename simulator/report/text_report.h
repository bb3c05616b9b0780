// The report in the program's language: the dialogue's report of a pass, then the exact figures.
#pragma once

#include "simulator/analysis/exact_report.h"
#include "simulator/report/simulation_report.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/text_output.h"

namespace enhance {

// `simulation` is null for the exact figures alone.
void writeTextReport(TextOutput& out, const SimulationParameters& parameters,
                     const ExactReport& exact, const SimulationReport* simulation,
                     const MachineInUse& machine = builtInMachine());

// The pass's part alone, as the full report opens with it: for a page that shows it apart.
void writePassText(TextOutput& out, const SimulationParameters& parameters,
                   const ExactReport& exact, const SimulationReport& simulation);

}  // namespace enhance
