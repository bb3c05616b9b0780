// Every exact figure a report shows for one question: the set's own figures, what a chance of
// making it costs, and a player who keeps trying, within the budgets the player names.
#pragma once

#include <cstdint>

#include "simulator/analysis/exact_figures.h"
#include "simulator/analysis/first_passage.h"
#include "simulator/analysis/until_reached.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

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

ExactReport exactReport(const Machine& machine, const SimulationParameters& parameters,
                        const Budget& coke, const Budget& equipment);

}  // namespace enhance
