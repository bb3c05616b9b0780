// Charts 2 and 3 of the report: how the coke, or the pieces of equipment, of the successful sets
// are spread, as a histogram of a pass's tally with its median (and for coke the 90th and 99th
// percentiles) and the exact mean marked.
#pragma once

#include <string>

#include "simulator/engine/consumption_tally.h"
#include "simulator/report/report_colours.h"
#include "simulator/report/svg_plot.h"
#include "simulator/texts/texts.h"

namespace enhance {

struct CostChart {
  const char* id;
  TextId title;
  TextId axis;        // when every bar is one value
  TextId axisBinned;  // when a bar holds several: %s is how many
  ReportColour barColour;
  bool onePerValue;  // a bar for each value whenever they fit
  bool percentiles;  // mark the 90th and 99th percentiles too
};

inline constexpr CostChart kCokeChart = {"coke-chart",
                                         TextId::cokeChartTitle,
                                         TextId::cokeAxis,
                                         TextId::cokeAxisBinned,
                                         kCokeBarColour,
                                         false,
                                         true};
inline constexpr CostChart kEquipmentChart = {"equipment-chart",
                                              TextId::equipmentChartTitle,
                                              TextId::equipmentAxis,
                                              TextId::equipmentAxisBinned,
                                              kEquipmentBarColour,
                                              true,
                                              false};

// exactMean: NaN leaves it unmarked. `width`: the chart's, for a page that shows it at that width.
void drawCostChart(std::string& page, const CostChart& chart, const ConsumptionTally& tally,
                   double exactMean, double width = kChartWidth);

}  // namespace enhance
