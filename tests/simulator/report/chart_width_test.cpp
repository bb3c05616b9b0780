#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "simulator/analysis/exact_report.h"
#include "simulator/report/chance_chart.h"
#include "simulator/report/gather_figures.h"
#include "simulator/report/until_reached_chart.h"
#include "simulator/report/svg_plot.h"

namespace enhance {
namespace {

// The exact charts of +0 to +12 in 1000 attempts, drawn `width` wide.
std::string exactCharts(double width) {
  const SimulationParameters p{0, 12, 1000, 1.0, 0, 0};
  const ExactReport exact = exactReport(kDesignMachine, p, {false, 0}, {true, 3000});
  const ReportFigures figures = reportFigures(p, exact, nullptr);
  std::string svg;
  drawChanceChart(svg, figures, width);
  drawUntilReachedCokeChart(svg, figures, width);
  drawUntilReachedPiecesChart(svg, figures, width);
  return svg;
}

// A chart drawn for a phone's width is that wide, keeps its text within it and at least 12 px,
// and splits a long title between two characters, never inside one.
TEST(ChartWidth, NarrowChartsKeepTheirTextInsideAndReadable) {
  for (const double width : {280.0, 333.0, 450.0}) {
    const std::string svg = exactCharts(width);
    const std::string size = std::to_string(static_cast<int>(width));
    EXPECT_NE(svg.find("width=\"" + size + "\""), std::string::npos) << width;
    const std::regex textX(R"re(<(?:text|tspan)[^>]* x="([0-9.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), textX);
         it != std::sregex_iterator(); ++it)
      EXPECT_LE(std::stod((*it)[1]), width) << width << ": " << it->str();
    const std::regex fontSize(R"re(font-size="([0-9.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), fontSize);
         it != std::sregex_iterator(); ++it)
      EXPECT_GE(std::stod((*it)[1]), 12.0) << width;
    // Every byte sequence is whole UTF-8 where a title is split.
    const std::regex tspan(R"re(<tspan[^>]*>([^<]*)</tspan>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tspan);
         it != std::sregex_iterator(); ++it) {
      const std::string part = (*it)[1];
      ASSERT_FALSE(part.empty());
      EXPECT_NE(static_cast<unsigned char>(part.front()) & 0xc0, 0x80) << part;
    }
  }
}

}  // namespace
}  // namespace enhance
