// The figures of the HTML page from a pass and the exact analysis, with the curves its charts
// draw sampled where they draw them.
#pragma once

#include "simulator/analysis/exact_report.h"
#include "simulator/report/report_figures.h"
#include "simulator/report/simulation_report.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

// `simulation` is null for an exact-only page. The figures point into its results' tallies.
ReportFigures reportFigures(const SimulationParameters& parameters, const ExactReport& exact,
                            const SimulationReport* simulation,
                            const MachineInUse& machine = builtInMachine(),
                            Language language = Language::Japanese);

}  // namespace enhance
