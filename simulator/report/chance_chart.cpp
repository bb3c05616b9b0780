#include "simulator/report/chance_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "simulator/report/chart_marks.h"
#include "simulator/report/html_writing.h"
#include "simulator/report/svg_plot.h"

namespace enhance {
namespace {

// Above this many attempts the axis is logarithmic: the rise near the start would be a sliver.
constexpr double kLinearAxisLimit = 100.0;

// The attempts axis: from 1 to past the 99% point and the chosen attempts, logarithmic where the
// range is wide.
Axis attemptsAxis(const ReportFigures& figures, const PlotArea& area) {
  const double highest = std::max<double>(
      {2.0, static_cast<double>(figures.curveEnd), static_cast<double>(figures.attempts)});
  const bool logarithmic = highest > kLinearAxisLimit;
  return {logarithmic ? 1.0 : 0.0, highest, logarithmic, area.left, area.right};
}

// The exact chance at n, one of chanceCurveAttempts().
double chanceAt(const ReportFigures& figures, const std::vector<int64_t>& attempts, int64_t n) {
  const auto at = std::lower_bound(attempts.begin(), attempts.end(), n);
  return figures.chanceCurve[static_cast<size_t>(at - attempts.begin())];
}

}  // namespace

// One per pixel column (the curve rises monotonically, so nothing between two columns can stand
// out), plus the marked points so that the curve meets them.
std::vector<int64_t> chanceCurveAttempts(const ReportFigures& figures) {
  const int64_t last = figures.curveEnd;
  std::vector<int64_t> attempts;
  if (last < 1) return attempts;
  const Axis x = attemptsAxis(figures, PlotArea{});
  for (double pixel = x.pixelLow; pixel <= x.pixelHigh + 0.5; pixel += 1.0)
    attempts.push_back(std::clamp<int64_t>(std::llround(x.valueAt(pixel)), 1, last));
  for (const int64_t n : figures.attemptsFor)
    if (n >= 1 && n <= last) attempts.push_back(n);
  if (figures.attempts <= last) attempts.push_back(figures.attempts);
  attempts.push_back(1);
  attempts.push_back(last);
  std::sort(attempts.begin(), attempts.end());
  attempts.erase(std::unique(attempts.begin(), attempts.end()), attempts.end());
  return attempts;
}

namespace {

void drawChancePoints(std::string& page, const ReportFigures& figures,
                      const std::vector<int64_t>& attempts, const PlotArea& area, const Axis& x,
                      const Axis& y) {
  for (int i = 0; i < kReportChanceCount; ++i) {
    const int64_t n = figures.attemptsFor[i];
    if (n < 1 || n > figures.curveEnd) continue;
    const double chance = chanceAt(figures, attempts, n);
    if (chance > y.high) continue;
    std::string label;
    appendText(label, TextId::chancePointLabel, kReportChancePercents[i],
               groupedInteger(n).c_str());
    drawMarkedPoint(page, area, x.at(static_cast<double>(n)), y.at(chance), kChanceCurveColour,
                    area.left + 110, label);
  }
}

void drawChosenAttempts(std::string& page, const ReportFigures& figures, const PlotArea& area,
                        const Axis& x, const Axis& y) {
  const double px = x.at(figures.attempts);
  appendf(page,
          "<line class=\"chosen-attempts\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
          "stroke=\"%s\" stroke-width=\"2\"/>",
          px, area.top, px, area.bottom, kChosenAttemptsColour.css);
  if (figures.simulated) {
    // Beside the exact point, so that neither hides the other.
    const double sx = px + 7;
    appendf(
        page,
        "<path class=\"simulated-interval\" d=\"M%.1f %.1fV%.1fm-4 0h8M%.1f %.1fh8\" "
        "stroke=\"%s\" stroke-width=\"2\" fill=\"none\"/><path d=\"M%.1f %.1fl5 5l-5 5l-5 -5z\" "
        "fill=\"%s\"/>",
        sx, y.at(figures.rateLow), y.at(figures.rateHigh), sx - 4, y.at(figures.rateLow),
        kSimulatedColour.css, sx, y.at(figures.rate) - 5, kSimulatedColour.css);
  }
  if (figures.exactChance <= y.high)
    appendf(page, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"%s\"/>", px,
            y.at(figures.exactChance), kChosenAttemptsColour.css);
}

}  // namespace

void drawChanceChart(std::string& page, const ReportFigures& figures, double width) {
  std::string text;
  appendText(text, TextId::chanceChartTitle, figures.target);
  openChart(page, "chance-chart", text, width);
  const PlotArea area = plotAreaFor(width);
  const std::vector<int64_t> attempts = chanceCurveAttempts(figures);
  if (attempts.empty() || figures.chanceCurve.size() != attempts.size()) {
    closeEmptyChart(page, area, TextId::curveChartEmpty);
    return;
  }

  const Axis x = attemptsAxis(figures, area);
  const bool logarithmic = x.logarithmic;
  const std::vector<Tick> xTicks =
      countTicks(logarithmic ? logTicks(x.low, x.high)
                             : linearTicks(x.low, x.high, tickCountFor(area, 10), 1.0));

  // A chance that stays small gets an axis that shows how it grows.
  double largest = std::max(figures.chanceCurve.back(), figures.exactChance);
  if (figures.simulated) largest = std::max(largest, figures.rateHigh);
  double top = 1.0;
  if (largest > 0.0 && largest < 0.5) {
    const double step = linearTickStep(0.0, largest, 5, 1e-9);
    top = std::min(1.0, std::ceil(largest / step) * step);
  }
  const Axis y{0.0, top, false, area.bottom, area.top};
  const std::vector<Tick> yTicks = percentAxisTicks(top);

  std::string xLabel;
  std::string yLabel;
  appendText(xLabel, logarithmic ? TextId::chanceAxisAttemptsLog : TextId::chanceAxisAttempts);
  appendText(yLabel, TextId::chanceAxisChance);
  drawAxes(page, area, x, xTicks, y, yTicks, xLabel, yLabel);
  drawCurve(page, "chance-curve", attempts, figures.chanceCurve, x, y, kChanceCurveColour);
  drawChancePoints(page, figures, attempts, area, x, y);
  drawChosenAttempts(page, figures, area, x, y);

  std::vector<LegendItem> legend;
  text.clear();
  appendText(text, TextId::chanceLegendCurve);
  legend.push_back({LegendMark::kLine, kChanceCurveColour, nullptr, text});
  text.clear();
  appendText(text, TextId::chanceLegendPoints);
  legend.push_back({LegendMark::kDot, kChanceCurveColour, nullptr, text});
  text.clear();
  appendText(text, TextId::chanceLegendChosen, groupedInteger(figures.attempts).c_str(),
             percentText(figures.exactChance, 4).c_str());
  legend.push_back({LegendMark::kLine, kChosenAttemptsColour, nullptr, text});
  if (figures.simulated) {
    text.clear();
    appendText(text, TextId::chanceLegendSimulated, percentText(figures.rate, 4).c_str());
    legend.push_back({LegendMark::kIntervalBar, kSimulatedColour, nullptr, text});
  }
  drawLegend(page, area, legend);
  closeChart(page);
}

}  // namespace enhance
