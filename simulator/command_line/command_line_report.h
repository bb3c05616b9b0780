// The command line's report in its three forms.
#pragma once

#include <cstdint>

#include "analysis/exact_figures.h"
#include "analysis/first_passage.h"
#include "simulator/engine/engine.h"
#include "simulator/report/report_figures.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/text_output.h"

namespace enhance {

enum class OutputFormat { kText, kJson, kCsv };

struct ExactReport {
  ExactFigures figures;
  ChanceQuantiles attemptsFor;
  ChanceQuantiles cokeBudgetFor;
};

struct SimulationReport {
  uint32_t seed;
  const PassResults& results;
};

// The figures of the HTML report, from the same pass and analysis.
ReportFigures reportFigures(const SimulationParameters& parameters, const ExactReport& exact,
                            const SimulationReport* simulation);

// `simulation` is null for the exact figures alone. JSON and CSV are ASCII, whatever the
// output's encoding.
void writeReport(TextOutput& out, OutputFormat format, const SimulationParameters& parameters,
                 const ExactReport& exact, const SimulationReport* simulation);

}  // namespace enhance
