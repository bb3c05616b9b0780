// The command line's report in its three forms.
#pragma once

#include <cstdint>

#include "simulator/analysis/exact_figures.h"
#include "simulator/analysis/first_passage.h"
#include "simulator/analysis/until_reached.h"
#include "simulator/engine/engine.h"
#include "simulator/report/report_figures.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/text_output.h"

namespace enhance {

enum class OutputFormat { kText, kJson, kCsv };

// A budget the player names (coke, or pieces of equipment), for a player who keeps trying.
struct Budget {
  bool given;
  int64_t amount;
};

struct ExactReport {
  ExactFigures figures;
  ChanceQuantiles attemptsFor;
  ChanceQuantiles cokeBudgetFor;
  UntilReached untilReached;
  Budget coke, equipment;
  double chanceWithinCoke, chanceWithinEquipment;  // when the budget is given
};

// Every exact figure the command line reports, for the parameters and the budgets named.
ExactReport exactReport(const SimulationParameters& parameters, const Budget& coke,
                        const Budget& equipment);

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
