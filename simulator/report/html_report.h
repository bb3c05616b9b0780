// The report as one self-contained HTML5 page: the question, the headline answer, the charts
// (inline SVG) and the figures as a table; no script, nothing fetched.
#pragma once

#include <cstdio>

#include "simulator/report/report_figures.h"

namespace enhance {

// Writes the page, UTF-8 whatever the console's encoding, and flushes it. false on a write error,
// with errno telling why.
bool writeHtmlReport(FILE* out, const ReportFigures& figures);

}  // namespace enhance
