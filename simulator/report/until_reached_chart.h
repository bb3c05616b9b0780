// The report's "keep trying" charts: the chance to reach the target within a coke budget, for a
// player with no limit on attempts, and how many pieces of equipment such a player uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/report/report_figures.h"
#include "simulator/report/svg_plot.h"

namespace enhance {

// The budgets the coke curve is drawn through, in increasing order: one per pixel column from 0 to
// past the 99% point (and the player's budget, within reason), and the marked points. Reads the
// coke budgets for the chances, the keep-trying coke mean and spread, and the player's budget.
std::vector<int64_t> untilReachedCokeBudgets(const ReportFigures& figures);

// The piece counts at which the chance to make it within that many pieces is wanted, in
// increasing order: 1, 2, ... or, when that would be more bars than fit, the ends of equal bins.
// Reads the pieces for the chances and the player's pieces.
std::vector<int64_t> untilReachedPieceCounts(const ReportFigures& figures);

// `width`: the chart's, for a page that shows it at that width.
void drawUntilReachedCokeChart(std::string& page, const ReportFigures& figures,
                             double width = kChartWidth);
void drawUntilReachedPiecesChart(std::string& page, const ReportFigures& figures,
                               double chartWidth = kChartWidth);

}  // namespace enhance
