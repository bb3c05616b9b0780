// Chart 1 of the report: the exact chance of reaching the target against the attempts allowed per
// set, with the 50/90/99% points, the chosen number of attempts and the simulated rate there.
#pragma once

#include <string>

#include "simulator/report_figures.h"

namespace enhance {

void drawChanceChart(std::string& page, const ReportFigures& figures);

}  // namespace enhance
