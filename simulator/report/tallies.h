// The two tallies a pass may count, coke and pieces of equipment, and how each report form names
// them: one row each, so that every form treats both alike and in the same order.
#pragma once

#include <cstdint>

#include "simulator/analysis/exact_figures.h"
#include "simulator/engine/engine.h"
#include "simulator/report/cost_chart.h"
#include "simulator/report/report_figures.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/texts.h"

namespace enhance {

struct TallyForm {
  const char* key;  // its name under "simulation" in JSON and CSV, and in the page's ids
  int32_t SimulationParameters::*counted;  // 1 when the pass counts it
  ConsumptionTally PassResults::*tally;
  double ExactFigures::*exactMean;
  const ConsumptionTally* ReportFigures::*figuresTally;
  double ReportFigures::*figuresMean;
  // The text report's lines.
  TextId textMax, textMin, textExpected, textExactMean, textPercentiles;
  // The page's rows; the percentile rows for coke only, whose chart marks fewer of them.
  TextId rowMin, rowMax, rowMean;
  bool percentileRows;
  const CostChart* chart;
};

inline constexpr TallyForm kTallyForms[] = {
    {"coke", &SimulationParameters::countCoke, &PassResults::coke, &ExactFigures::cokeMean,
     &ReportFigures::coke, &ReportFigures::cokeMean, TextId::cokeMax, TextId::cokeMin,
     TextId::cokeExpected, TextId::cokeExactMean, TextId::cokePercentiles,
     TextId::figureSimulatedCokeMin, TextId::figureSimulatedCokeMax,
     TextId::figureSimulatedCokeMean, true, &kCokeChart},
    {"equipment", &SimulationParameters::countEquipment, &PassResults::equipment,
     &ExactFigures::equipmentMean, &ReportFigures::equipment, &ReportFigures::equipmentMean,
     TextId::equipmentMax, TextId::equipmentMin, TextId::equipmentExpected,
     TextId::equipmentExactMean, TextId::equipmentPercentiles, TextId::figureSimulatedEquipmentMin,
     TextId::figureSimulatedEquipmentMax, TextId::figureSimulatedEquipmentMean, false,
     &kEquipmentChart},
};

}  // namespace enhance
