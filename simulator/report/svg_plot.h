// The parts every chart of the report shares: the geometry, the axes with their ticks and labels,
// the legend and the panel that stands in for a chart with nothing to show.
#pragma once

#include <string>
#include <vector>

#include "simulator/report/report_colours.h"

namespace enhance {

// The report's charts are drawn in one box, scaled to the page's width by CSS; a page that knows
// the width it shows a chart at has it drawn for that width, so that its text keeps its size.
inline constexpr double kChartWidth = 880.0;
inline constexpr double kChartHeight = 452.0;
// Narrower than this, a chart has narrow margins and room for more rows of legend.
inline constexpr double kNarrowChart = 600.0;
inline constexpr double kNarrowestChart = 280.0;

// The plot inside the chart: the title above it, tick labels, the axis label and up to two rows of
// legend below it.
struct PlotArea {
  double left = 84.0, top = 56.0, right = 852.0, bottom = 330.0;
  double chartWidth = kChartWidth;  // the whole chart's, margins and all
};

// The plot of a chart drawn `width` wide (at least kNarrowestChart).
PlotArea plotAreaFor(double width);
// About `about` ticks on the report's plot, fewer on a narrower one (at least three).
int tickCountFor(const PlotArea& area, int about);

struct Axis {
  double low, high;  // the values at the two ends
  bool logarithmic;  // low > 0 then
  double pixelLow, pixelHigh;
  double at(double value) const;       // the pixel of a value
  double valueAt(double pixel) const;  // the value at a pixel
};

struct Tick {
  double value;
  std::string label;  // empty: a grid line without a label
};

// About `about` ticks at multiples of 1, 2 or 5 times a power of ten, no closer than minStep.
std::vector<double> linearTicks(double low, double high, int about, double minStep);
// Powers of ten, with 2 and 5 times them where the range spans three decades or fewer.
std::vector<double> logTicks(double low, double high);
// The step linearTicks chooses.
double linearTickStep(double low, double high, int about, double minStep);
// Ticks from 0 to `top` for an axis of fractions, labelled as percentages with as many decimals
// as `labelStep` needs.
std::vector<Tick> percentTicks(double top, double labelStep);

// <svg> with the chart's title (already escaped) at its top.
// `width` is the chart's, as plotAreaFor takes it.
void openChart(std::string& page, const char* id, const std::string& title,
               double width = kChartWidth);
void closeChart(std::string& page);

// Grid lines, the two axes, their ticks and their labels (already escaped).
void drawAxes(std::string& page, const PlotArea& area, const Axis& x,
              const std::vector<Tick>& xTicks, const Axis& y, const std::vector<Tick>& yTicks,
              const std::string& xLabel, const std::string& yLabel);

enum class LegendMark { kLine, kDot, kBar, kIntervalBar };

struct LegendItem {
  LegendMark mark;
  ReportColour colour;
  const char* dashes;  // stroke-dasharray of a line; null for a solid one
  std::string label;   // already escaped
};

// The legend under the axis label, its items in rows from the plot's left edge: outside the plot,
// so that it never hides a curve or a bar.
void drawLegend(std::string& page, const PlotArea& area, const std::vector<LegendItem>& items);

// The plot area filled by a panel that carries the message (already escaped).
void drawEmptyState(std::string& page, const PlotArea& area, const std::string& message);

}  // namespace enhance
