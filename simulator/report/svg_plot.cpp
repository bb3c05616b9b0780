#include "simulator/report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "simulator/report/html_writing.h"

namespace enhance {
namespace {

constexpr double kFontSize = 13.0;
constexpr const char* kAxisColour = "#333333";
constexpr const char* kGridColour = "#e3e6ea";

// A rough width of a label in pixels: Latin characters about 0.6 em, others (kana, kanji) 1 em.
double labelWidth(const std::string& label, double fontSize = kFontSize) {
  double width = 0.0;
  bool inReference = false;
  for (const unsigned char c : label) {
    if (c == '&') inReference = true;
    if (inReference) {
      if (c == ';') {
        inReference = false;
        width += 0.6 * fontSize;
      }
      continue;
    }
    if (c < 0x80)
      width += 0.6 * fontSize;
    else if (c >= 0xc0)
      width += fontSize;  // the lead byte of a multibyte character
  }
  return width;
}

void drawLegendMark(std::string& page, const LegendItem& item, double x, double y) {
  const char* colour = item.colour.css;
  switch (item.mark) {
    case LegendMark::kLine:
      appendf(page,
              "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
              "stroke-width=\"2.5\" stroke-dasharray=\"%s\"/>",
              x, y, x + 24, y, colour, item.dashes ? item.dashes : "none");
      break;
    case LegendMark::kDot:
      appendf(page,
              "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\" fill=\"#ffffff\" stroke=\"%s\" "
              "stroke-width=\"2\"/>",
              x + 12, y, colour);
      break;
    case LegendMark::kBar:
      appendf(page, "<rect x=\"%.1f\" y=\"%.1f\" width=\"16\" height=\"11\" fill=\"%s\"/>", x + 4,
              y - 5.5, colour);
      break;
    case LegendMark::kIntervalBar:
      appendf(page,
              "<path d=\"M%.1f %.1fv14m-4 0h8m-8 -14h8\" stroke=\"%s\" stroke-width=\"2\" "
              "fill=\"none\"/><path d=\"M%.1f %.1fl4.5 4.5l-4.5 4.5l-4.5 -4.5z\" fill=\"%s\"/>",
              x + 12, y - 7, colour, x + 12, y - 4.5, colour);
      break;
  }
}

}  // namespace

double Axis::at(double value) const {
  const double share =
      logarithmic ? std::log(value / low) / std::log(high / low) : (value - low) / (high - low);
  return pixelLow + share * (pixelHigh - pixelLow);
}

double Axis::valueAt(double pixel) const {
  const double share = (pixel - pixelLow) / (pixelHigh - pixelLow);
  return logarithmic ? low * std::pow(high / low, share) : low + share * (high - low);
}

double linearTickStep(double low, double high, int about, double minStep) {
  const double rough = std::max((high - low) / about, minStep);
  const double decade = std::pow(10.0, std::floor(std::log10(rough)));
  const double mantissa = rough / decade;
  const double nice = mantissa <= 1.0 ? 1.0 : mantissa <= 2.0 ? 2.0 : mantissa <= 5.0 ? 5.0 : 10.0;
  return std::max(nice * decade, minStep);
}

std::vector<Tick> percentTicks(double top, double labelStep) {
  const int decimals =
      labelStep >= 0.01 ? 0 : static_cast<int>(std::ceil(-std::log10(labelStep * 100.0)));
  std::vector<Tick> ticks;
  for (const double value : linearTicks(0.0, top, 5, 1e-9)) {
    char label[32];
    std::snprintf(label, sizeof label, "%.*f", decimals, value * 100.0);
    ticks.push_back({value, label});
  }
  return ticks;
}

std::vector<double> linearTicks(double low, double high, int about, double minStep) {
  const double step = linearTickStep(low, high, about, minStep);
  std::vector<double> ticks;
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1.0)
    ticks.push_back(k * step + 0.0);  // + 0.0: no "-0" label
  return ticks;
}

std::vector<double> logTicks(double low, double high) {
  const bool fewDecades = high / low <= 1000.0;
  std::vector<double> ticks;
  for (double decade = std::pow(10.0, std::floor(std::log10(low))); decade <= high;
       decade *= 10.0) {
    for (const double m : {1.0, 2.0, 5.0}) {
      if (m != 1.0 && !fewDecades) continue;
      const double value = m * decade;
      if (value >= low * (1 - 1e-9) && value <= high * (1 + 1e-9)) ticks.push_back(value);
    }
  }
  return ticks;
}

PlotArea plotAreaFor(double width) {
  width = std::max(width, kNarrowestChart);
  if (width >= kNarrowChart) return {84.0, 56.0, width - 28.0, 330.0, width};
  return {70.0, 56.0, width - 14.0, 300.0, width};
}

int tickCountFor(const PlotArea& area, int about) {
  const PlotArea report;
  const double share = (area.right - area.left) / (report.right - report.left);
  return std::max(3, static_cast<int>(std::lround(about * std::min(share, 1.0))));
}

void openChart(std::string& page, const char* id, const std::string& title, double width) {
  width = std::max(width, kNarrowestChart);
  // A narrow chart leaves its legend more rows below the plot.
  const double height = width >= kNarrowChart ? kChartHeight : kChartHeight + 60.0;
  appendf(page,
          "<svg id=\"%s\" class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" "
          "height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" role=\"img\" font-size=\"%.0f\">",
          id, width, height, width, height, kFontSize);
  page += "<title>" + title + "</title>";
  // On a narrow chart a title too long for the width is set smaller, down to the labels' size,
  // then on two lines split at a character's start.
  const double room = width - 24.0;
  double size = 17.0;
  while (width < kNarrowChart && size > kFontSize && labelWidth(title, size) > room) size -= 1.0;
  if (width >= kNarrowChart || labelWidth(title, size) <= room) {
    appendf(page,
            "<text class=\"chart-title\" x=\"%.0f\" y=\"30\" font-size=\"%.0f\" "
            "font-weight=\"bold\">",
            width >= kNarrowChart ? 16.0 : 12.0, size);
    page += title + "</text>";
    return;
  }
  size_t cut = title.size() / 2;
  while (cut < title.size() && (static_cast<unsigned char>(title[cut]) & 0xc0) == 0x80) ++cut;
  // Nor inside a character reference.
  const size_t amp = title.rfind('&', cut);
  if (amp != std::string::npos && title.find(';', amp) >= cut) cut = amp;
  appendf(page,
          "<text class=\"chart-title\" x=\"12\" y=\"22\" font-size=\"%.0f\" font-weight=\"bold\">",
          size);
  page += "<tspan>" + title.substr(0, cut) + "</tspan>";
  appendf(page, "<tspan x=\"12\" dy=\"%.0f\">", size + 3.0);
  page += title.substr(cut) + "</tspan></text>";
}

void closeChart(std::string& page) {
  page += "</svg>\n";
}

void drawAxes(std::string& page, const PlotArea& area, const Axis& x,
              const std::vector<Tick>& xTicks, const Axis& y, const std::vector<Tick>& yTicks,
              const std::string& xLabel, const std::string& yLabel) {
  page += "<g class=\"grid\" stroke=\"";
  page += kGridColour;
  page += "\" stroke-width=\"1\" shape-rendering=\"crispEdges\">";
  for (const Tick& tick : xTicks)
    appendf(page, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>", x.at(tick.value),
            area.top, x.at(tick.value), area.bottom);
  for (const Tick& tick : yTicks)
    appendf(page, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>", area.left,
            y.at(tick.value), area.right, y.at(tick.value));
  page += "</g>";

  appendf(page,
          "<path class=\"axes\" d=\"M%.1f %.1fV%.1fH%.1f\" stroke=\"%s\" stroke-width=\"1\" "
          "fill=\"none\" shape-rendering=\"crispEdges\"/>",
          area.left, area.top, area.bottom, area.right, kAxisColour);
  appendf(page, "<g class=\"tick-labels\" fill=\"%s\">", kAxisColour);
  for (const Tick& tick : xTicks) {
    if (tick.label.empty()) continue;
    // A label centred on the last tick of a narrow chart could pass the chart's edge: it ends
    // just inside it instead.
    if (x.at(tick.value) + labelWidth(tick.label) / 2 > area.chartWidth - 1.0)
      appendf(page, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">",
              area.chartWidth - 4.0, area.bottom + 18);
    else
      appendf(page, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">", x.at(tick.value),
              area.bottom + 18);
    page += tick.label + "</text>";
  }
  for (const Tick& tick : yTicks) {
    if (tick.label.empty()) continue;
    appendf(page, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" dy=\"0.35em\">", area.left - 8,
            y.at(tick.value));
    page += tick.label + "</text>";
  }
  page += "</g>";
  appendf(page, "<text class=\"axis-label\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">",
          (area.left + area.right) / 2, area.bottom + 46);
  page += xLabel + "</text>";
  const double middle = (area.top + area.bottom) / 2;
  appendf(page,
          "<text class=\"axis-label\" x=\"22\" y=\"%.1f\" text-anchor=\"middle\" "
          "transform=\"rotate(-90 22 %.1f)\">",
          middle, middle);
  page += yLabel + "</text>";
}

namespace {

// Where a legend label too long for a row of its own goes on to a second line: after its "：" or
// its first space, else at the character nearest its middle (never inside a character reference).
size_t legendLabelCut(const std::string& label) {
  for (const char* mark : {"\xef\xbc\x9a", " "}) {
    const size_t at = label.find(mark);
    if (at != std::string::npos && at > 0) return at + std::strlen(mark);
  }
  size_t cut = label.size() / 2;
  while (cut < label.size() && (static_cast<unsigned char>(label[cut]) & 0xc0) == 0x80) ++cut;
  const size_t amp = label.rfind('&', cut);
  if (amp != std::string::npos && label.find(';', amp) >= cut) cut = amp;
  return cut;
}

}  // namespace

void drawLegend(std::string& page, const PlotArea& area, const std::vector<LegendItem>& items) {
  const double rowHeight = 20.0;
  double x = area.left;
  double rowY = area.bottom + 76;
  page += "<g class=\"legend\">";
  for (const LegendItem& item : items) {
    const double width = 32 + labelWidth(item.label) + 22;
    if (x > area.left && x + width > area.right) {
      x = area.left;
      rowY += rowHeight;
    }
    drawLegendMark(page, item, x, rowY);
    appendf(page, "<text x=\"%.1f\" y=\"%.1f\" dy=\"0.35em\">", x + 32, rowY);
    // On a narrow chart a label longer than a whole row takes two, the next item the row after.
    if (32 + labelWidth(item.label) > area.right - area.left) {
      const size_t cut = legendLabelCut(item.label);
      page += "<tspan>" + item.label.substr(0, cut) + "</tspan>";
      appendf(page, "<tspan x=\"%.1f\" dy=\"%.0f\">", x + 32, rowHeight);
      page += item.label.substr(cut) + "</tspan></text>";
      rowY += rowHeight;
      x = area.right;
      continue;
    }
    page += item.label + "</text>";
    x += width;
  }
  page += "</g>";
}

void drawEmptyState(std::string& page, const PlotArea& area, const std::string& message) {
  appendf(page,
          "<rect class=\"empty-state\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
          "fill=\"%s\" rx=\"6\"/><text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" "
          "font-size=\"16\" fill=\"#444444\">",
          area.left, area.top, area.right - area.left, area.bottom - area.top,
          kEmptyPanelColour.css, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
  page += message + "</text>";
}

}  // namespace enhance
