#include "simulator/chance_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "simulator/html_writing.h"
#include "simulator/svg_plot.h"

namespace enhance {
namespace {

// Above this many attempts the axis is logarithmic: the rise near the start would be a sliver.
constexpr double kLinearAxisLimit = 100.0;

constexpr const char* kGuideColour = "#6b7480";

std::string chanceLabel(double fraction, double step) {
  const int decimals = step >= 0.01 ? 0 : static_cast<int>(std::ceil(-std::log10(step * 100.0)));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, fraction * 100.0);
  return buffer;
}

// The attempts to draw the curve through: one per pixel column (the curve rises monotonically, so
// nothing between two columns can stand out), plus the marked points so that the curve meets them.
std::vector<int64_t> attemptsToDraw(const ReportFigures& figures, const Axis& x) {
  const int64_t last = static_cast<int64_t>(figures.chanceWithin.size());
  std::vector<int64_t> attempts;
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

void drawCurve(std::string& page, const ReportFigures& figures, const Axis& x, const Axis& y) {
  page += "<path class=\"chance-curve\" d=\"";
  char command = 'M';
  for (const int64_t n : attemptsToDraw(figures, x)) {
    appendf(page, "%c%.1f %.1f", command, x.at(static_cast<double>(n)),
            y.at(figures.chanceWithin[static_cast<size_t>(n - 1)]));
    command = 'L';
  }
  appendf(page, "\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>",
          kChanceCurveColour.css);
}

void drawChancePoints(std::string& page, const ReportFigures& figures, const PlotArea& area,
                      const Axis& x, const Axis& y) {
  const int64_t last = static_cast<int64_t>(figures.chanceWithin.size());
  for (int i = 0; i < kReportChanceCount; ++i) {
    const int64_t n = figures.attemptsFor[i];
    if (n < 1 || n > last) continue;
    const double chance = figures.chanceWithin[static_cast<size_t>(n - 1)];
    if (chance > y.high) continue;
    const double px = x.at(static_cast<double>(n));
    const double py = y.at(chance);
    appendf(
        page,
        "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1\" "
        "stroke-dasharray=\"4 3\"/><circle cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\" fill=\"#ffffff\" "
        "stroke=\"%s\" stroke-width=\"2\"/>",
        px, area.bottom, px, py, kGuideColour, px, py, kChanceCurveColour.css);
    // Above and left of its point, where a rising curve leaves room; right of it near the left
    // edge.
    const bool right = px < area.left + 110;
    appendf(page,
            "<text class=\"point-label\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" "
            "font-size=\"12\">",
            right ? px + 9 : px - 9, py - 7, right ? "start" : "end");
    appendText(page, TextId::chancePointLabel, kReportChancePercents[i], groupedInteger(n).c_str());
    page += "</text>";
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

void drawChanceChart(std::string& page, const ReportFigures& figures) {
  std::string text;
  appendText(text, TextId::chanceChartTitle, figures.target);
  openChart(page, "chance-chart", text);
  const PlotArea area;
  if (figures.chanceWithin.empty()) {
    text.clear();
    appendText(text, TextId::chanceChartEmpty);
    drawEmptyState(page, area, text);
    closeChart(page);
    return;
  }

  const double highest = std::max<double>({2.0, static_cast<double>(figures.chanceWithin.size()),
                                           static_cast<double>(figures.attempts)});
  const bool logarithmic = highest > kLinearAxisLimit;
  const Axis x{logarithmic ? 1.0 : 0.0, highest, logarithmic, area.left, area.right};
  std::vector<Tick> xTicks;
  for (const double value :
       logarithmic ? logTicks(x.low, x.high) : linearTicks(x.low, x.high, 10, 1.0))
    xTicks.push_back({value, groupedInteger(std::llround(value))});

  // A chance that stays small gets an axis that shows how it grows.
  double largest = std::max(figures.chanceWithin.back(), figures.exactChance);
  if (figures.simulated) largest = std::max(largest, figures.rateHigh);
  double top = 1.0;
  if (largest > 0.0 && largest < 0.5) {
    const double step = linearTickStep(0.0, largest, 5, 1e-9);
    top = std::min(1.0, std::ceil(largest / step) * step);
  }
  const Axis y{0.0, top, false, area.bottom, area.top};
  const double yStep = linearTickStep(0.0, top, 5, 1e-9);
  std::vector<Tick> yTicks;
  for (const double value : linearTicks(0.0, top, 5, 1e-9))
    yTicks.push_back({value, chanceLabel(value, yStep)});

  std::string xLabel;
  std::string yLabel;
  appendText(xLabel, logarithmic ? TextId::chanceAxisAttemptsLog : TextId::chanceAxisAttempts);
  appendText(yLabel, TextId::chanceAxisChance);
  drawAxes(page, area, x, xTicks, y, yTicks, xLabel, yLabel);
  drawCurve(page, figures, x, y);
  drawChancePoints(page, figures, area, x, y);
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
