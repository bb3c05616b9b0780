// Chart 1 of the report: the exact chance of reaching the target against the attempts allowed per
// set, with the 50/90/99% points, the chosen number of attempts and the simulated rate there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/report/report_figures.h"
#include "simulator/report/svg_plot.h"

namespace enhance {

// The attempts the chart draws the curve through, in increasing order: one per pixel column of
// its axis from 1 to figures.curveEnd, the marked points and the chosen attempts. Reads the
// question, curveEnd and attemptsFor only.
std::vector<int64_t> chanceCurveAttempts(const ReportFigures& figures);

// `width`: the chart's, for a page that shows it at that width.
void drawChanceChart(std::string& page, const ReportFigures& figures, double width = kChartWidth);

}  // namespace enhance
