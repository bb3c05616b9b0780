// What the charts draw on their plots, each the same way wherever it appears: a curve through
// points, a marked point with its guide and label, a vertical mark, bars, and the panel that
// stands in for a chart with nothing to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/report/report_colours.h"
#include "simulator/report/svg_plot.h"
#include "simulator/texts/texts.h"

namespace enhance {

// Enough bars for a smooth shape, each still several pixels wide.
inline constexpr int32_t kMaxBars = 60;

// Ticks at whole numbers, labelled with their digits grouped.
std::vector<Tick> countTicks(const std::vector<double>& values);
// Ticks for an axis of fractions from 0 to `top`, labelled as percentages.
std::vector<Tick> percentAxisTicks(double top);

// A path with the class given through (x[i], y[i]).
void drawCurve(std::string& page, const char* cssClass, const std::vector<int64_t>& xs,
               const std::vector<double>& ys, const Axis& x, const Axis& y,
               const ReportColour& colour);

// A point on a curve: a dashed guide down to the axis, a ring, and the label (already escaped)
// above and left of it, where a rising curve leaves room, or right of it when px is left of
// `labelRightBefore`, near the plot's left edge.
void drawMarkedPoint(std::string& page, const PlotArea& area, double px, double py,
                     const ReportColour& colour, double labelRightBefore, const std::string& label);

// A line across the plot at px; `dashes` is a stroke-dasharray, null for a solid line.
void drawVerticalMark(std::string& page, const PlotArea& area, double px,
                      const ReportColour& colour, const char* dashes);

// Bars: openBars, then drawBar for each, then closeBars. A bar fills its slot from `left`, less
// a pixel's gap where slots are wide enough, from `top` down to the axis.
void openBars(std::string& page, const ReportColour& colour);
void drawBar(std::string& page, const PlotArea& area, double left, double top, double slotWidth);
void closeBars(std::string& page);
// The x, y, width and height of such a bar, for a bar drawn apart from the others.
void appendBarGeometry(std::string& page, const PlotArea& area, double left, double top,
                       double slotWidth);

// The plot area filled by the panel that says why there is nothing to show, and the chart closed.
void closeEmptyChart(std::string& page, const PlotArea& area, TextId message);

}  // namespace enhance
