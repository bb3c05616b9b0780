#include "simulator/report/chart_marks.h"

#include <algorithm>
#include <cmath>

#include "simulator/report/html_writing.h"

namespace enhance {

std::vector<Tick> countTicks(const std::vector<double>& values) {
  std::vector<Tick> ticks;
  for (const double value : values) ticks.push_back({value, groupedInteger(std::llround(value))});
  return ticks;
}

std::vector<Tick> percentAxisTicks(double top) {
  return percentTicks(top, linearTickStep(0.0, top, 5, 1e-9));
}

void drawCurve(std::string& page, const char* cssClass, const std::vector<int64_t>& xs,
               const std::vector<double>& ys, const Axis& x, const Axis& y,
               const ReportColour& colour) {
  appendf(page, "<path class=\"%s\" d=\"", cssClass);
  char command = 'M';
  for (size_t i = 0; i < xs.size(); ++i) {
    appendf(page, "%c%.1f %.1f", command, x.at(static_cast<double>(xs[i])), y.at(ys[i]));
    command = 'L';
  }
  appendf(page, "\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>",
          colour.css);
}

void drawMarkedPoint(std::string& page, const PlotArea& area, double px, double py,
                     const ReportColour& colour, double labelRightBefore,
                     const std::string& label) {
  appendf(page,
          "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1\" "
          "stroke-dasharray=\"4 3\"/><circle cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\" fill=\"#ffffff\" "
          "stroke=\"%s\" stroke-width=\"2\"/>",
          px, area.bottom, px, py, kGuideColour, px, py, colour.css);
  const bool right = px < labelRightBefore;
  appendf(page,
          "<text class=\"point-label\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" "
          "font-size=\"12\">",
          right ? px + 9 : px - 9, py - 7, right ? "start" : "end");
  page += label + "</text>";
}

void drawVerticalMark(std::string& page, const PlotArea& area, double px,
                      const ReportColour& colour, const char* dashes) {
  appendf(page,
          "<line class=\"mark\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
          "stroke-width=\"2\" stroke-dasharray=\"%s\"/>",
          px, area.top, px, area.bottom, colour.css, dashes ? dashes : "none");
}

void openBars(std::string& page, const ReportColour& colour) {
  appendf(page, "<g class=\"bars\" fill=\"%s\" shape-rendering=\"crispEdges\">", colour.css);
}

void appendBarGeometry(std::string& page, const PlotArea& area, double left, double top,
                       double slotWidth) {
  // A pixel between neighbours where that leaves each bar several pixels wide.
  const double gap = slotWidth >= 4 ? 1.0 : 0.0;
  appendf(page, "x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\"", left + gap / 2, top,
          std::max(1.0, slotWidth - gap), std::max(1.0, area.bottom - top));
}

void drawBar(std::string& page, const PlotArea& area, double left, double top, double slotWidth) {
  page += "<rect ";
  appendBarGeometry(page, area, left, top, slotWidth);
  page += "/>";
}

void closeBars(std::string& page) {
  page += "</g>";
}

void closeEmptyChart(std::string& page, const PlotArea& area, TextId message) {
  std::string text;
  appendText(text, message);
  drawEmptyState(page, area, text);
  closeChart(page);
}

}  // namespace enhance
