// The command line's report in its three forms.
#pragma once

#include <cstdint>
#include <cstdio>

#include "analysis/exact_figures.h"
#include "analysis/first_passage.h"
#include "simulator/engine/engine.h"
#include "simulator/report/report_figures.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/texts.h"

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

// `simulation` is null for the exact figures alone. `encoding` is the text form's.
void writeReport(FILE* out, TextEncoding encoding, OutputFormat format,
                 const SimulationParameters& parameters, const ExactReport& exact,
                 const SimulationReport* simulation);

}  // namespace enhance
