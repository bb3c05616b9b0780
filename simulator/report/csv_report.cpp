#include "simulator/report/csv_report.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "simulator/report/json_report.h"
#include "simulator/report/machine_lines.h"

namespace enhance {
namespace {

using Json = nlohmann::ordered_json;

struct Row {
  std::string names, values;
  const char* separator = "";
};

// Doubles with 17 significant digits, which round-trip through any correct reader.
std::string cell(const Json& v) {
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d)) return "";
    char s[32];
    std::snprintf(s, sizeof s, "%.17g", d);
    return s;
  }
  if (v.is_number()) return v.dump();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_string()) {
    // Quoted, a quote doubled: a name may hold a comma.
    std::string quoted = "\"";
    for (const char c : v.get<std::string>())
      quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  }
  return "";  // null
}

void addColumn(Row& row, const std::string& name, const Json& value) {
  row.names += row.separator + name;
  row.values += row.separator + cell(value);
  row.separator = ",";
}

void flatten(Row& row, const std::string& prefix, const Json& object) {
  for (const auto& [key, value] : object.items()) {
    const std::string name = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object()) {
      flatten(row, name, value);
    } else if (value.is_array() && (value.empty() || value.at(0).is_object())) {
      // A table or a list of records (maybe empty): each row under its place, from 0.
      for (size_t i = 0; i < value.size(); ++i)
        flatten(row, name + "." + std::to_string(i), value.at(i));
    } else if (value.is_array()) {
      addColumn(row, name + ".low", value.at(0));
      addColumn(row, name + ".high", value.at(1));
    } else {
      addColumn(row, name, value);
    }
  }
}

}  // namespace

void writeCsvReport(TextOutput& out, const SimulationParameters& parameters,
                    const ExactReport& exact, const SimulationReport* simulation,
                    const MachineInUse& machine) {
  Json report = reportJson(parameters, exact, simulation, machine);
  // The one text in the row, in the output's encoding like the text report's; in Japanese, as
  // the JSON names it, so that a script reads the same whatever --lang says.
  report["machine"]["name"] = machineNameIn(machine, out.form.encoding);
  Row row;
  flatten(row, "", report);
  out.put((row.names + "\n" + row.values + "\n").c_str());
}

}  // namespace enhance
