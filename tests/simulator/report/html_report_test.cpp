#include "simulator/report/html_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/report/chance_chart.h"
#include "simulator/report/tally_percentiles.h"
#include "tests/support/json_path.h"
#include "tests/support/report_samples.h"
#include "tests/support/report_tools.h"
#include "tests/support/run_program.h"

namespace enhance {
namespace {

using testing::SampleReport;

struct ChartFacts {
  std::string title;
  int axisLabels = 0;
  int bars = 0;
  int emptyStates = 0;
};

// What the strict parse of a page found (see tests/support/check_report_page.py).
struct PageFacts {
  int parserStatus = -1;
  std::string parserOutput;
  std::string lang, charset, headline;
  std::map<std::string, std::string> rows;
  std::map<std::string, ChartFacts> charts;
  std::vector<std::string> external;
};

PageFacts parsePageFile(const std::string& path) {
  PageFacts facts;
  facts.parserOutput = testing::commandOutput(
      std::string(testing::kPython) + " " ENHANCE_PAGE_CHECKER " '" + path + "' 2>&1",
      facts.parserStatus);
  std::istringstream lines(facts.parserOutput);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    const std::string head = line.substr(0, line.find(' '));
    const std::string rest =
        line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
    if (fields[0] == "row" && fields.size() == 3)
      facts.rows[fields[1]] = fields[2];
    else if (fields[0] == "chart" && fields.size() == 6)
      facts.charts[fields[1]] = {
          fields[2],
          fields[3].empty()
              ? 0
              : 1 + static_cast<int>(std::count(fields[3].begin(), fields[3].end(), '|')),
          std::stoi(fields[4]), std::stoi(fields[5])};
    else if (head == "lang")
      facts.lang = rest;
    else if (head == "charset")
      facts.charset = rest;
    else if (head == "headline")
      facts.headline = rest;
    else if (head == "external")
      facts.external.push_back(rest);
  }
  return facts;
}

PageFacts parsePage(const ReportFigures& figures) {
  testing::TemporaryDirectory directory;
  const std::string path = directory.path() + "/report.html";
  if (!testing::writeReportFile(path, figures)) return {};
  return parsePageFile(path);
}

struct Number {
  double value;
  int decimals;
};

// The numbers in a cell as printed: "1,234個" is 1234, "70.3000%～70.9000%" two numbers.
std::vector<Number> numbersIn(const std::string& cell) {
  std::vector<Number> numbers;
  for (size_t i = 0; i < cell.size();) {
    if (cell[i] < '0' || cell[i] > '9') {
      ++i;
      continue;
    }
    std::string digits;
    int decimals = -1;
    for (; i < cell.size() &&
           (std::isdigit(static_cast<unsigned char>(cell[i])) || cell[i] == ',' || cell[i] == '.');
         ++i) {
      if (cell[i] == ',') continue;
      if (decimals >= 0) ++decimals;
      if (cell[i] == '.') decimals = 0;
      digits += cell[i];
    }
    numbers.push_back({std::stod(digits), std::max(decimals, 0)});
  }
  return numbers;
}

// The rows a page of these figures must hold, each with the numbers its cell must show (none for
// "beyond the limit").
std::map<std::string, std::vector<double>> expectedRows(const ReportFigures& f) {
  std::map<std::string, std::vector<double>> rows;
  rows["figure-start"] = {double(f.start)};
  rows["figure-target"] = {double(f.target)};
  rows["figure-attempts"] = {double(f.attempts)};
  rows["figure-exact-chance"] = {f.exactChance * 100};
  if (f.simulated) {
    rows["figure-sets"] = {f.sets};
    rows["figure-seed"] = {double(f.seed)};
    rows["figure-successful-sets"] = {f.successfulSets};
    rows["figure-rate"] = {f.rate * 100};
    rows["figure-rate-interval"] = {f.rateLow * 100, f.rateHigh * 100};
  }
  for (int i = 0; i < kReportChanceCount; ++i) {
    const std::string percent = std::to_string(kReportChancePercents[i]);
    const auto limited = [](int64_t n) {
      return n == kBeyondLimit ? std::vector<double>{} : std::vector<double>{double(n)};
    };
    rows["figure-attempts-for-" + percent] = limited(f.attemptsFor[i]);
    rows["figure-coke-budget-for-" + percent] = limited(f.cokeBudgetFor[i]);
  }
  const std::pair<const char*, double> exact[] = {{"figure-coke-mean", f.cokeMean},
                                                  {"figure-coke-sd", f.cokeSd},
                                                  {"figure-equipment-mean", f.equipmentMean},
                                                  {"figure-equipment-sd", f.equipmentSd}};
  for (const auto& [id, value] : exact)
    if (std::isfinite(value)) rows[id] = {value};
  const auto tallyRows = [&](const ConsumptionTally* tally, const std::string& id, bool quantiles) {
    if (!tally || tally->distinctCount == 0) return;
    rows[id + "-min"] = {double(tally->minValue)};
    rows[id + "-max"] = {double(tally->maxValue)};
    rows[id + "-mean"] = {expectedValue(*tally, f.successfulSets)};
    if (quantiles)
      for (const int32_t percent : kReportChancePercents)
        rows[id + "-p" + std::to_string(percent)] = {double(tallyQuantile(*tally, percent, 100))};
  };
  tallyRows(f.coke, "simulated-coke", true);
  tallyRows(f.equipment, "simulated-equipment", false);
  return rows;
}

std::unique_ptr<SampleReport> exactOnly() {
  auto sample = testing::sampleReport(10000, 7000);
  ReportFigures& f = sample->figures;
  f.simulated = false;
  f.coke = nullptr;
  f.equipment = nullptr;
  // Where the exact analysis gave no means, the page leaves them out.
  f.equipmentMean = f.equipmentSd = std::numeric_limits<double>::quiet_NaN();
  return sample;
}

// 0 -> +3 in 3 attempts: every set succeeds with 6 coke and one piece.
std::unique_ptr<SampleReport> singleValue() {
  auto sample = testing::sampleReport(1000, 0);
  ReportFigures& f = sample->figures;
  f.target = 3;
  f.attempts = 3;
  f.exactChance = 1.0;
  f.attemptsFor[0] = f.attemptsFor[1] = f.attemptsFor[2] = 3;
  f.curveEnd = 3;
  f.chanceCurve.clear();
  for (const int64_t n : chanceCurveAttempts(f)) f.chanceCurve.push_back(n < 3 ? 0.0 : 1.0);
  f.cokeBudgetFor[0] = f.cokeBudgetFor[1] = f.cokeBudgetFor[2] = 6;
  f.successfulSets = 1000;
  f.rate = 1.0;
  f.rateLow = 0.996173;
  f.rateHigh = 1.0;
  f.cokeMean = 6.0;
  f.cokeSd = 0.0;
  f.equipmentMean = 1.0;
  f.equipmentSd = 0.0;
  testing::addCount(*sample->coke, 6, 1000);
  testing::addCount(*sample->equipment, 1, 1000);
  return sample;
}

// The page has these rows (and maybe others), each showing these numbers to the precision
// printed.
void expectRowsShow(const PageFacts& page,
                    const std::map<std::string, std::vector<double>>& expected) {
  for (const auto& [id, values] : expected) {
    const auto row = page.rows.find(id);
    ASSERT_NE(row, page.rows.end()) << "no row " << id;
    const std::vector<Number> shown = numbersIn(row->second);
    ASSERT_EQ(shown.size(), values.size()) << id << ": " << row->second;
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(shown[i].value, values[i], 0.5 * std::pow(10.0, -shown[i].decimals) + 1e-9)
          << id << ": " << row->second;
  }
}

// The page has exactly these rows, each showing these numbers to the precision printed.
void expectRows(const PageFacts& page, const std::map<std::string, std::vector<double>>& expected) {
  for (const auto& [id, cell] : page.rows)
    EXPECT_TRUE(expected.count(id)) << "unexpected row " << id << ": " << cell;
  expectRowsShow(page, expected);
}

TEST(HtmlReport, PageParsesStrictlyAndHoldsItsFigures) {
  REQUIRE_TOOL(testing::html5libAvailable(), "python3-html5lib");
  struct Case {
    const char* what;
    std::unique_ptr<SampleReport> sample;
  };
  Case cases[] = {
      {"a million successes", testing::sampleReport(1416430, 1000000)},
      {"no successful set", testing::sampleReport(1000, 0)},
      {"a single coke value", singleValue()},
      {"exact only", exactOnly()},
      {"a fraction of a set", testing::sampleReport(2.5, 1)},
      // Whole counts of sets either side of 2^63, where int64_t ends: grouped digits below it,
      // the double's own digits above (not a wrapped, negative count).
      {"2^62 sets", testing::sampleReport(4611686018427387904.0, 1000000)},
      {"sets past int64_t", testing::sampleReport(9.25e18, 1000000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReportFigures& f = c.sample->figures;
    const PageFacts page = parsePage(f);
    ASSERT_EQ(page.parserStatus, 0) << page.parserOutput;
    EXPECT_EQ(page.lang, "ja");
    EXPECT_EQ(page.charset, "utf-8");
    EXPECT_TRUE(page.external.empty()) << page.parserOutput;
    ASSERT_EQ(numbersIn(page.headline).size(), 1u) << page.headline;
    EXPECT_NEAR(numbersIn(page.headline)[0].value, f.exactChance * 100, 0.5e-4);

    expectRows(page, expectedRows(f));

    // Every chart that has something to show has a title and both axis labels; a cost chart of
    // no successful set says so instead.
    std::vector<std::string> wanted = {"chance-chart"};
    if (f.coke) wanted.push_back("coke-chart");
    if (f.equipment) wanted.push_back("equipment-chart");
    EXPECT_EQ(page.charts.size(), wanted.size());
    for (const std::string& id : wanted) {
      ASSERT_TRUE(page.charts.count(id)) << id;
      const ChartFacts& chart = page.charts.at(id);
      EXPECT_FALSE(chart.title.empty()) << id;
      const bool empty = id != "chance-chart" && f.successfulSets == 0;
      EXPECT_EQ(chart.emptyStates, empty ? 1 : 0) << id;
      EXPECT_EQ(chart.axisLabels, empty ? 0 : 2) << id;
      if (id != "chance-chart") {
        EXPECT_EQ(chart.bars > 0, !empty) << id;
      }
    }
  }
}

// The real program's page against the same run's JSON: every figure of the one is in the other.
TEST(HtmlReport, TheCommandLinesPageHoldsItsRunsFigures) {
  REQUIRE_TOOL(testing::html5libAvailable(), "python3-html5lib");
  testing::TemporaryDirectory directory;
  const std::string path = directory.path() + "/r.html";
  const testing::CommandLineRun run = testing::runSimulatorWithArguments({"--start",
                                                                          "0",
                                                                          "--target",
                                                                          "12",
                                                                          "--attempts",
                                                                          "1000",
                                                                          "--sets",
                                                                          "20000",
                                                                          "--coke",
                                                                          "--equipment",
                                                                          "--seed",
                                                                          "7",
                                                                          "--format",
                                                                          "json",
                                                                          "--report",
                                                                          path,
                                                                          "--budget-coke",
                                                                          "3000",
                                                                          "--budget-equipment",
                                                                          "3",
                                                                          "--spent-coke",
                                                                          "6000",
                                                                          "--spent-equipment",
                                                                          "15"});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const nlohmann::json json = testing::parsedJson(run.output);
  const auto at = [&](const std::string& name) {
    const nlohmann::json* v = testing::jsonAt(json, name);
    EXPECT_TRUE(v && v->is_number()) << name;
    return v && v->is_number() ? v->get<double>() : 0.0;
  };
  std::map<std::string, std::vector<double>> expected = {
      {"figure-start", {at("start")}},
      {"figure-target", {at("target")}},
      {"figure-attempts", {at("attempts")}},
      {"figure-exact-chance", {100 * at("exact.success_probability")}},
      {"figure-sets", {at("simulation.sets")}},
      {"figure-seed", {at("simulation.seed")}},
      {"figure-successful-sets", {at("simulation.successful_sets")}},
      {"figure-rate", {100 * at("simulation.success_rate")}},
      {"figure-coke-mean", {at("exact.coke_mean")}},
      {"figure-coke-sd", {at("exact.coke_sd")}},
      {"figure-equipment-mean", {at("exact.equipment_mean")}},
      {"figure-equipment-sd", {at("exact.equipment_sd")}},
  };
  const nlohmann::json* interval = testing::jsonAt(json, "simulation.success_rate_ci95");
  ASSERT_TRUE(interval && interval->is_array() && interval->size() == 2u);
  expected["figure-rate-interval"] = {100 * (*interval)[0].get<double>(),
                                      100 * (*interval)[1].get<double>()};
  for (const int32_t percent : kReportChancePercents) {
    const std::string p = std::to_string(percent);
    expected["figure-attempts-for-" + p] = {at("exact.attempts_for." + p)};
    expected["figure-coke-budget-for-" + p] = {at("exact.coke_budget_for." + p)};
    expected["simulated-coke-p" + p] = {at("simulation.coke.p" + p)};
  }
  for (const std::string figure : {"min", "max", "mean"}) {
    expected["simulated-coke-" + figure] = {at("simulation.coke." + figure)};
    expected["simulated-equipment-" + figure] = {at("simulation.equipment." + figure)};
  }
  // Keep trying, with the player's budgets read both ways.
  for (const std::string total : {"attempts", "coke", "equipment"}) {
    expected["keep-" + total + "-mean"] = {at("exact.until_reached." + total + "_mean")};
    expected["keep-" + total + "-sd"] = {at("exact.until_reached." + total + "_sd")};
  }
  for (const int32_t percent : kReportChancePercents) {
    const std::string p = std::to_string(percent);
    expected["keep-equipment-for-" + p] = {at("exact.until_reached.equipment_for." + p)};
  }
  const double withinCoke = at("exact.until_reached.chance_within_coke");
  const double withinEquipment = at("exact.until_reached.chance_within_equipment");
  expected["keep-within-coke"] = {100 * withinCoke};
  expected["keep-luckier-coke"] = {100 * (1 - withinCoke)};
  expected["keep-within-equipment"] = {100 * withinEquipment};
  expected["keep-luckier-equipment"] = {100 * (1 - withinEquipment)};
  expected["spent-luckier-coke"] = {100 * (1 - at("exact.luck.coke.at_most"))};
  expected["spent-luckier-equipment"] = {100 * (1 - at("exact.luck.equipment.at_most"))};
  // Both budgets: the table's rows for 1, 2 and 3 pieces, each as the JSON gives it alone.
  for (const int pieces : {1, 2, 3}) {
    const testing::CommandLineRun alone = testing::runSimulatorWithArguments(
        {"--exact", "--start", "0", "--target", "12", "--attempts", "1000", "--format", "json",
         "--budget-coke", "3000", "--budget-equipment", std::to_string(pieces)});
    const double chance = testing::jsonAt(testing::parsedJson(alone.output),
                                          "exact.until_reached.chance_within_both")
                              ->get<double>();
    expected["keep-within-both-" + std::to_string(pieces)] = {100 * chance};
  }
  EXPECT_EQ(expected["keep-within-both-3"][0], 100 * at("exact.until_reached.chance_within_both"));
  const PageFacts page = parsePageFile(path);
  ASSERT_EQ(page.parserStatus, 0) << page.parserOutput;
  expectRows(page, expected);
  EXPECT_EQ(page.charts.size(), 5u);
  for (const char* id : {"keep-coke-chart", "keep-pieces-chart"}) {
    ASSERT_TRUE(page.charts.count(id)) << id;
    EXPECT_EQ(page.charts.at(id).axisLabels, 2) << id;
    EXPECT_EQ(page.charts.at(id).emptyStates, 0) << id;
  }
  EXPECT_GT(page.charts.at("keep-pieces-chart").bars, 0);
}

// What the player owns and what it costs, for +0 -> +4 by hand: +0..+2 never fail (1 + 2 + 3
// coke), +3 succeeds with p = 0.997 at 4 coke an attempt and loses nothing, so from there the
// attempts are geometric (mean 1/p, spread sqrt(1 - p)/p). At 7 a coke a +3 piece for 20 beats
// climbing there for 7, 14 or 21 more (from +0, +1, +2), saving 42 - 20. Within 15 coke the
// climb leaves 9 for two tries at +3, whatever the pieces budget.
TEST(HtmlReport, TheCostsAndBothBudgetsAreTheirOwnTables) {
  REQUIRE_TOOL(testing::html5libAvailable(), "python3-html5lib");
  testing::TemporaryDirectory directory;
  const std::string path = directory.path() + "/owned.html";
  const testing::CommandLineRun run = testing::runSimulatorWithArguments(
      {"--exact", "--start", "0", "--target", "4", "--attempts", "10", "--coke-price", "7",
       "--equipment-price", "100", "--buy", "3=20", "--budget-coke", "15", "--budget-equipment",
       "25", "--report", path});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const double p = 0.997;
  const double sd = 28 * std::sqrt(1 - p) / p;
  std::map<std::string, std::vector<double>> expected = {
      {"keep-cost-mean", {42 + 28 / p}},
      {"keep-cost-sd", {sd}},
      {"plan-cost-mean", {20 + 28 / p}},
      {"plan-cost-sd", {sd}},
      {"plan-default-cost-mean", {42 + 28 / p}},
      {"plan-saving", {22}},
      {"plan-at-0", {3}},
      {"plan-at-1", {3}},
      {"plan-at-2", {3}},
      {"plan-at-3", {}},
  };
  const double cokeBelow[4] = {6, 5, 3, 0};
  for (int start = 0; start < 4; ++start) {
    const double coke = cokeBelow[start] + 4 / p;
    expected["from-start-" + std::to_string(start)] = {3 - start + 1 / p, coke, 1, 7 * coke};
  }
  for (int i = 1; i <= 20; ++i)
    expected["keep-within-both-" + std::to_string((i * 25 + 19) / 20)] = {
        100 * (1 - std::pow(1 - p, 2))};
  const PageFacts page = parsePageFile(path);
  ASSERT_EQ(page.parserStatus, 0) << page.parserOutput;
  int bothRows = 0;
  for (const auto& [id, cell] : page.rows) bothRows += id.rfind("keep-within-both-", 0) == 0;
  EXPECT_EQ(bothRows, 20);
  expectRowsShow(page, expected);
}

// A player's log is a table of its own, each level's row showing what the JSON gives for it.
TEST(HtmlReport, APlayersLogIsATableOfItsOwn) {
  REQUIRE_TOOL(testing::html5libAvailable(), "python3-html5lib");
  testing::TemporaryDirectory directory;
  const std::string path = directory.path() + "/log.html";
  const testing::CommandLineRun run = testing::runSimulatorWithArguments(
      {"--exact", "--start", "0", "--target", "12", "--attempts", "1000", "--format", "json",
       "--log", ENHANCE_PLAYER_LOG, "--report", path});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const nlohmann::json json = testing::parsedJson(run.output);
  std::map<std::string, std::vector<double>> expected;
  for (const nlohmann::json& level : json["log"]["levels"])
    expected["log-level-" + std::to_string(level["level"].get<int>())] = {
        level["attempts"].get<double>(),         level["successes"].get<double>(),
        100 * level["published"].get<double>(),  level["p_value"].get<double>(),
        100 * level["interval95"][0].get<double>(), 100 * level["interval95"][1].get<double>()};
  ASSERT_GT(expected.size(), 5u);
  const PageFacts page = parsePageFile(path);
  ASSERT_EQ(page.parserStatus, 0) << page.parserOutput;
  expectRowsShow(page, expected);
}

// On a machine with protection, the cost of each choice of where to protect from is a table of its
// own, each row showing what the JSON gives for it.
TEST(HtmlReport, TheProtectionTableIsATableOfItsOwn) {
  REQUIRE_TOOL(testing::html5libAvailable(), "python3-html5lib");
  testing::TemporaryDirectory directory;
  const std::string path = directory.path() + "/protection.html";
  const testing::CommandLineRun run = testing::runSimulatorWithArguments(
      {"--exact", "--start", "0", "--target", "6", "--attempts", "100", "--format", "json",
       "--rules", ENHANCE_PROTECTION_RULES, "--coke-price", "1", "--protection-price", "20",
       "--report", path});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const nlohmann::json json = testing::parsedJson(run.output);
  std::map<std::string, std::vector<double>> expected;
  for (const nlohmann::json& row : json["exact"]["protection_table"])
    expected["protect-from-" + (row["protect_from"].is_null()
                                    ? std::string("none")
                                    : std::to_string(row["protect_from"].get<int>()))] = {
        row["cost_mean"].get<double>(), row["cost_sd"].get<double>()};
  ASSERT_EQ(expected.size(), 6u);  // none, then +1..+5
  const PageFacts page = parsePageFile(path);
  ASSERT_EQ(page.parserStatus, 0) << page.parserOutput;
  expectRowsShow(page, expected);
}

TEST(HtmlReport, WriteErrorIsReportedWithItsReason) {
  auto sample = testing::sampleReport(1000, 700);
  FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  errno = 0;
  EXPECT_FALSE(writeHtmlReport(full, sample->figures));
  EXPECT_EQ(errno, ENOSPC);
  std::fclose(full);
}

}  // namespace
}  // namespace enhance
