#include "simulator/report/until_reached_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "simulator/report/chart_marks.h"
#include "simulator/report/html_writing.h"
#include "simulator/report/svg_plot.h"

namespace enhance {
namespace {

// What the player spent, marked across both charts: the colour of what happened to the player.
constexpr const ReportColour& kSpentColour = kSimulatedColour;
constexpr const char* kSpentDashes = "6 3";

// A budget far past the 99% point is marked at the axis's end rather than squeezing the curve.
constexpr double kFarthestBudgetOverTheTop = 3.0;

// The end of the coke axis: past the 99% point, or a few spreads past the mean when that point
// is beyond the limit.
double cokeAxisEnd(const ReportFigures& f) {
  const int64_t top = f.cokeBudgetFor[kReportChanceCount - 1];
  double end = top != kBeyondLimit ? static_cast<double>(top) : f.keepCokeMean + 4.0 * f.keepCokeSd;
  if (!std::isfinite(end) || end < 10.0) end = 10.0;
  if (f.budgetCokeGiven)
    end =
        std::max(end, std::min(static_cast<double>(f.budgetCoke), kFarthestBudgetOverTheTop * end));
  return std::ceil(end * 1.05);
}

Axis cokeAxis(const ReportFigures& f, const PlotArea& area) {
  return {0.0, cokeAxisEnd(f), false, area.left, area.right};
}

int64_t lastPieceCount(const ReportFigures& f) {
  int64_t last = 1;
  for (const int64_t n : f.equipmentFor) last = std::max(last, n);
  if (f.budgetEquipmentGiven) last = std::max(last, std::min<int64_t>(f.budgetEquipment, 3 * last));
  return last;
}

int64_t pieceBinWidth(const ReportFigures& f) {
  const int64_t last = lastPieceCount(f);
  return (last + int64_t{kMaxBars} - 1) / int64_t{kMaxBars};
}

double chanceAtBudget(const ReportFigures& f, const std::vector<int64_t>& budgets, int64_t c) {
  const auto at = std::lower_bound(budgets.begin(), budgets.end(), c);
  return f.cokeBudgetCurve[static_cast<size_t>(at - budgets.begin())];
}

}  // namespace

std::vector<int64_t> untilReachedCokeBudgets(const ReportFigures& f) {
  std::vector<int64_t> budgets;
  const Axis x = cokeAxis(f, PlotArea{});
  const int64_t last = static_cast<int64_t>(x.high);
  for (double pixel = x.pixelLow; pixel <= x.pixelHigh + 0.5; pixel += 1.0)
    budgets.push_back(std::clamp<int64_t>(std::llround(x.valueAt(pixel)), 0, last));
  for (const int64_t c : f.cokeBudgetFor)
    if (c >= 0 && c <= last) budgets.push_back(c);
  if (f.budgetCokeGiven && f.budgetCoke <= last) budgets.push_back(f.budgetCoke);
  std::sort(budgets.begin(), budgets.end());
  budgets.erase(std::unique(budgets.begin(), budgets.end()), budgets.end());
  return budgets;
}

std::vector<int64_t> untilReachedPieceCounts(const ReportFigures& f) {
  const int64_t width = pieceBinWidth(f);
  const int64_t last = lastPieceCount(f);
  std::vector<int64_t> counts;
  for (int64_t n = width; n - width < last; n += width) counts.push_back(n);
  return counts;
}

void drawUntilReachedCokeChart(std::string& page, const ReportFigures& f, double width) {
  std::string text;
  appendText(text, TextId::keepCokeChartTitle, f.target);
  openChart(page, "keep-coke-chart", text, width);
  const PlotArea area = plotAreaFor(width);
  const std::vector<int64_t> budgets = untilReachedCokeBudgets(f);
  if (budgets.empty() || f.cokeBudgetCurve.size() != budgets.size()) {
    closeEmptyChart(page, area, TextId::curveChartEmpty);
    return;
  }
  // The machine's coke could not be walked (the chances are NaN): said, not drawn.
  if (std::any_of(f.cokeBudgetCurve.begin(), f.cokeBudgetCurve.end(),
                  [](double chance) { return std::isnan(chance); })) {
    closeEmptyChart(page, area, TextId::valueNotExact);
    return;
  }
  const Axis x = cokeAxis(f, area);
  const Axis y{0.0, 1.0, false, area.bottom, area.top};
  const std::vector<Tick> xTicks =
      countTicks(linearTicks(x.low, x.high, tickCountFor(area, 8), 1.0));
  std::string xLabel;
  std::string yLabel;
  appendText(xLabel, TextId::keepCokeAxis);
  appendText(yLabel, TextId::chanceAxisChance);
  drawAxes(page, area, x, xTicks, y, percentAxisTicks(y.high), xLabel, yLabel);

  drawCurve(page, "keep-coke-curve", budgets, f.cokeBudgetCurve, x, y, kBudgetCurveColour);

  for (int i = 0; i < kReportChanceCount; ++i) {
    const int64_t c = f.cokeBudgetFor[i];
    if (c < 0 || static_cast<double>(c) > x.high) continue;
    std::string label;
    appendText(label, TextId::keepCokePointLabel, kReportChancePercents[i],
               groupedInteger(c).c_str());
    drawMarkedPoint(page, area, x.at(static_cast<double>(c)), y.at(chanceAtBudget(f, budgets, c)),
                    kBudgetCurveColour, area.left + 130, label);
  }

  std::vector<LegendItem> legend;
  text.clear();
  appendText(text, TextId::keepCokeLegendCurve);
  legend.push_back({LegendMark::kLine, kBudgetCurveColour, nullptr, text});
  text.clear();
  appendText(text, TextId::chanceLegendPoints);
  legend.push_back({LegendMark::kDot, kBudgetCurveColour, nullptr, text});
  if (f.budgetCokeGiven) {
    // A budget past the axis is marked at its end.
    const double px = x.at(std::min(static_cast<double>(f.budgetCoke), x.high));
    drawVerticalMark(page, area, px, kChosenAttemptsColour, nullptr);
    text.clear();
    appendText(text, TextId::keepLegendBudgetCoke, groupedInteger(f.budgetCoke).c_str(),
               percentText(f.chanceWithinBudgetCoke, 2).c_str());
    legend.push_back({LegendMark::kLine, kChosenAttemptsColour, nullptr, text});
  }
  if (f.spentCokeGiven) {
    drawVerticalMark(page, area, x.at(std::min(static_cast<double>(f.spentCoke), x.high)),
                     kSpentColour, kSpentDashes);
    text.clear();
    appendText(text, TextId::keepLegendSpentCoke, groupedInteger(f.spentCoke).c_str(),
               percentText(f.spentCokeLuckier, 1).c_str());
    legend.push_back({LegendMark::kLine, kSpentColour, kSpentDashes, text});
  }
  drawLegend(page, area, legend);
  closeChart(page);
}

void drawUntilReachedPiecesChart(std::string& page, const ReportFigures& f, double chartWidth) {
  std::string text;
  appendText(text, TextId::keepPiecesChartTitle, f.target);
  openChart(page, "keep-pieces-chart", text, chartWidth);
  const PlotArea area = plotAreaFor(chartWidth);
  const std::vector<int64_t> counts = untilReachedPieceCounts(f);
  if (counts.empty() || f.pieceCurve.size() != counts.size()) {
    closeEmptyChart(page, area, TextId::curveChartEmpty);
    return;
  }
  // Bar i: the players who make it with more than counts[i - 1] and at most counts[i] pieces.
  const int64_t width = pieceBinWidth(f);
  std::vector<double> shares;
  double before = 0.0;
  double tallest = 0.0;
  for (const double within : f.pieceCurve) {
    shares.push_back(std::max(0.0, within - before));
    tallest = std::max(tallest, shares.back());
    before = within;
  }
  const double low = 0.5;
  const double high = static_cast<double>(counts.back()) + 0.5;
  const Axis x{low, high, false, area.left, area.right};
  const double yStep = linearTickStep(0.0, std::max(tallest, 1e-9), 5, 1e-9);
  const Axis y{0.0, std::ceil(std::max(tallest, 1e-9) / yStep - 1e-9) * yStep, false, area.bottom,
               area.top};
  std::vector<Tick> xTicks;
  const double xStep = linearTickStep(1.0, high, tickCountFor(area, 9), static_cast<double>(width));
  for (double value = xStep; value < high; value += xStep)
    xTicks.push_back({value, groupedInteger(std::llround(value))});
  if (xTicks.empty() || xTicks.front().value > 1.0) xTicks.insert(xTicks.begin(), {1.0, "1"});
  std::string xLabel;
  std::string yLabel;
  if (width == 1)
    appendText(xLabel, TextId::keepPiecesAxis);
  else
    appendText(xLabel, TextId::keepPiecesAxisBinned, groupedInteger(width).c_str());
  appendText(yLabel, TextId::keepPiecesAxisShare);
  drawAxes(page, area, x, xTicks, y, percentAxisTicks(y.high), xLabel, yLabel);

  const double slotWidth = x.at(static_cast<double>(width)) - x.at(0.0);
  openBars(page, kPieceBarColour);
  for (size_t i = 0; i < counts.size(); ++i)
    if (shares[i] > 0.0)
      drawBar(page, area, x.at(static_cast<double>(counts[i] - width) + 0.5), y.at(shares[i]),
              slotWidth);
  closeBars(page);

  std::vector<LegendItem> legend;
  const char* dashes[kReportChanceCount] = {"9 4", "7 3", "2 3"};
  for (int i = 0; i < kReportChanceCount; ++i) {
    const int64_t n = f.equipmentFor[i];
    if (n < 1 || static_cast<double>(n) > high) continue;
    drawVerticalMark(page, area, x.at(static_cast<double>(n)), kFigureMarkColour, dashes[i]);
    text.clear();
    appendText(text, TextId::keepLegendPiecesFor, kReportChancePercents[i],
               groupedInteger(n).c_str());
    legend.push_back({LegendMark::kLine, kFigureMarkColour, dashes[i], text});
  }
  if (f.budgetEquipmentGiven) {
    drawVerticalMark(page, area, x.at(std::min(static_cast<double>(f.budgetEquipment), high)),
                     kChosenAttemptsColour, nullptr);
    text.clear();
    appendText(text, TextId::keepLegendBudgetPieces, groupedInteger(f.budgetEquipment).c_str(),
               percentText(f.chanceWithinBudgetEquipment, 2).c_str());
    legend.push_back({LegendMark::kLine, kChosenAttemptsColour, nullptr, text});
  }
  if (f.spentEquipmentGiven) {
    drawVerticalMark(page, area, x.at(std::min(static_cast<double>(f.spentEquipment), high)),
                     kSpentColour, kSpentDashes);
    text.clear();
    appendText(text, TextId::keepLegendSpentPieces, groupedInteger(f.spentEquipment).c_str(),
               percentText(f.spentEquipmentLuckier, 1).c_str());
    legend.push_back({LegendMark::kLine, kSpentColour, kSpentDashes, text});
  }
  drawLegend(page, area, legend);
  closeChart(page);
}

}  // namespace enhance
