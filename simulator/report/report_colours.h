// The report's colours, chosen for colour-blind readers to tell apart: most from Okabe and Ito's
// palette, with a purple and a dark yellow of its kind for the keep-trying charts. Each chart has
// one colour no other chart uses, by which a screenshot shows that the chart was drawn.
#pragma once

#include <cstdint>

namespace enhance {

struct ReportColour {
  const char* css;
  uint8_t red, green, blue;
};

inline constexpr ReportColour kChanceCurveColour = {"#0072b2", 0x00, 0x72, 0xb2};
inline constexpr ReportColour kChosenAttemptsColour = {"#d55e00", 0xd5, 0x5e, 0x00};
inline constexpr ReportColour kSimulatedColour = {"#009e73", 0x00, 0x9e, 0x73};
inline constexpr ReportColour kCokeBarColour = {"#e69f00", 0xe6, 0x9f, 0x00};
inline constexpr ReportColour kEquipmentBarColour = {"#56b4e9", 0x56, 0xb4, 0xe9};
inline constexpr ReportColour kMedianColour = {"#cc79a7", 0xcc, 0x79, 0xa7};
// A figure marked across a histogram: the exact mean, the pieces for a chance.
inline constexpr ReportColour kFigureMarkColour = {"#000000", 0x00, 0x00, 0x00};
// Keep trying: the chance against the coke budget, and the pieces used.
inline constexpr ReportColour kBudgetCurveColour = {"#7b3294", 0x7b, 0x32, 0x94};
inline constexpr ReportColour kPieceBarColour = {"#c2a300", 0xc2, 0xa3, 0x00};
// The dashed guide from a marked point down to the axis.
inline constexpr const char* kGuideColour = "#6b7480";
// Where a chart has nothing to show: the panel that says so.
inline constexpr ReportColour kEmptyPanelColour = {"#eef0f3", 0xee, 0xf0, 0xf3};

}  // namespace enhance
