#include "simulator/report/cost_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "simulator/report/chart_marks.h"
#include "simulator/report/histogram_bins.h"
#include "simulator/report/html_writing.h"
#include "simulator/report/svg_plot.h"
#include "simulator/report/tally_percentiles.h"

namespace enhance {
namespace {

// Fewer slots than this are centred among empty ones, so that one value is not one wide block.
constexpr int32_t kFewestSlots = 9;

struct Mark {
  double value;
  ReportColour colour;
  const char* dashes;
  std::string label;
};

std::string meanText(double mean) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", mean);
  return buffer;
}

std::vector<Mark> marksOf(const CostChart& chart, const ConsumptionTally& tally, double exactMean) {
  std::vector<Mark> marks;
  std::string label;
  const int32_t median = tallyQuantile(tally, 50, 100);
  appendText(label, TextId::histogramLegendMedian, groupedInteger(median).c_str());
  marks.push_back({static_cast<double>(median), kMedianColour, nullptr, label});
  if (chart.percentiles) {
    const struct {
      int32_t percent;
      const char* dashes;
    } percentiles[] = {{90, "7 3"}, {99, "2 3"}};
    for (const auto& p : percentiles) {
      label.clear();
      const int32_t value = tallyQuantile(tally, p.percent, 100);
      appendText(label, TextId::histogramLegendPercentile, p.percent,
                 groupedInteger(value).c_str());
      marks.push_back({static_cast<double>(value), kChosenAttemptsColour, p.dashes, label});
    }
  }
  if (std::isfinite(exactMean)) {
    label.clear();
    appendText(label, TextId::histogramLegendMean, meanText(exactMean).c_str());
    marks.push_back({exactMean, kFigureMarkColour, "9 4", label});
  }
  return marks;
}

}  // namespace

void drawCostChart(std::string& page, const CostChart& chart, const ConsumptionTally& tally,
                   double exactMean, double width) {
  std::string text;
  appendText(text, chart.title);
  openChart(page, chart.id, text, width);
  const PlotArea area = plotAreaFor(width);
  const HistogramBins bins = binTally(tally, kMaxBars, chart.onePerValue);
  if (bins.total == 0) {
    closeEmptyChart(page, area, TextId::histogramEmpty);
    return;
  }

  // Bar i covers the values firstEdge + i w .. + w - 1, drawn from half a value before the first
  // to half a value after the last, so that a tick at a value sits on that value's middle.
  const int32_t w = bins.width;
  const int32_t barCount = static_cast<int32_t>(bins.counts.size());
  const int32_t slots = barCount + (bins.tailCount > 0 ? 1 : 0);
  const int32_t padding = std::max(0, kFewestSlots - slots);
  const int32_t slotsBefore = std::min(padding / 2, bins.firstEdge / w);
  const int32_t slotsAfter = padding - slotsBefore;
  const double low = bins.firstEdge - 0.5 - static_cast<double>(slotsBefore) * w;
  const double high = bins.firstEdge - 0.5 + static_cast<double>(slots + slotsAfter) * w;
  const Axis x{low, high, false, area.left, area.right};
  const double tailStart = bins.firstEdge + static_cast<double>(barCount) * w;

  int64_t tallest = bins.tailCount;
  for (const int64_t count : bins.counts) tallest = std::max(tallest, count);
  const double total = static_cast<double>(bins.total);
  const double largestShare = static_cast<double>(tallest) / total;
  const double yStep = linearTickStep(0.0, largestShare, 5, 1e-9);
  const Axis y{0.0, std::ceil(largestShare / yStep - 1e-9) * yStep, false, area.bottom, area.top};

  std::vector<Tick> xTicks;
  const double xStep = linearTickStep(low, high, tickCountFor(area, 9), static_cast<double>(w));
  for (double value = std::ceil(std::max(low, 0.0) / xStep) * xStep; value < tailStart;
       value += xStep)
    xTicks.push_back({value, groupedInteger(std::llround(value))});
  const std::vector<Tick> yTicks = percentTicks(y.high, yStep);
  std::string xLabel;
  std::string yLabel;
  if (w == 1)
    appendText(xLabel, chart.axis);
  else
    appendText(xLabel, chart.axisBinned, groupedInteger(w).c_str());
  appendText(yLabel, TextId::histogramAxisShare);
  drawAxes(page, area, x, xTicks, y, yTicks, xLabel, yLabel);

  const double slotWidth = x.at(w) - x.at(0);
  openBars(page, chart.barColour);
  for (int32_t i = 0; i < barCount; ++i) {
    const int64_t count = bins.counts[static_cast<size_t>(i)];
    if (count == 0) continue;
    drawBar(page, area, x.at(bins.firstEdge - 0.5 + static_cast<double>(i) * w),
            y.at(static_cast<double>(count) / total), slotWidth);
  }
  closeBars(page);
  if (bins.tailCount > 0) {
    // The thin far tail in one paler bar of its own, named by where it starts.
    const double left = x.at(tailStart - 0.5);
    const double top = y.at(static_cast<double>(bins.tailCount) / total);
    page += "<rect class=\"tail\" ";
    appendBarGeometry(page, area, left, top, slotWidth);
    appendf(page,
            " fill=\"%s\" fill-opacity=\"0.45\" shape-rendering=\"crispEdges\"/><text x=\"%.1f\" "
            "y=\"%.1f\" text-anchor=\"end\" font-size=\"12\">",
            chart.barColour.css, left + slotWidth, std::min(top, area.bottom - 14) - 6);
    appendText(page, TextId::histogramTailLabel, groupedInteger(std::llround(tailStart)).c_str());
    page += "</text>";
  }

  std::vector<LegendItem> legend;
  for (const Mark& mark : marksOf(chart, tally, exactMean)) {
    drawVerticalMark(page, area, x.at(std::clamp(mark.value, low, high)), mark.colour, mark.dashes);
    legend.push_back({LegendMark::kLine, mark.colour, mark.dashes, mark.label});
  }
  drawLegend(page, area, legend);
  closeChart(page);
}

}  // namespace enhance
