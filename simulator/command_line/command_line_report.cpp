#include "simulator/command_line/command_line_report.h"

#include "simulator/report/csv_report.h"
#include "simulator/report/json_report.h"
#include "simulator/report/text_report.h"

namespace enhance {

void writeReport(TextOutput& out, OutputFormat format, const SimulationParameters& parameters,
                 const ExactReport& exact, const SimulationReport* simulation,
                 const MachineInUse& machine) {
  switch (format) {
    case OutputFormat::kJson:
      writeJsonReport(out, parameters, exact, simulation, machine);
      break;
    case OutputFormat::kCsv:
      writeCsvReport(out, parameters, exact, simulation, machine);
      break;
    case OutputFormat::kText:
      writeTextReport(out, parameters, exact, simulation, machine);
      break;
  }
}

}  // namespace enhance
