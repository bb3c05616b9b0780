#include "simulator/command_line/command_line_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/analysis/chance_curve.h"
#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"
#include "simulator/report/chance_chart.h"
#include "simulator/report/keep_trying_chart.h"
#include "simulator/report/pass_summary.h"
#include "simulator/report/result_heading.h"
#include "simulator/report/tally_percentiles.h"

namespace enhance {
namespace {

// ---- JSON and CSV: one list of named values, nested by the dots of their names or flat.

struct Field {
  std::string name;  // dotted path, as in "exact.attempts_for.50"
  std::string values[2];
  int count;  // 2 for a pair: an array in JSON, two columns in CSV
};

// Round-trips through any correct reader; null where there is no number.
std::string number(double v) {
  if (!std::isfinite(v)) return "null";
  char s[32];
  std::snprintf(s, sizeof s, "%.17g", v);
  return s;
}

// Whole numbers; negative ones stand for "none" (beyond a limit, an empty tally).
std::string whole(int64_t v) {
  return v < 0 ? "null" : std::to_string(v);
}

struct Fields {
  std::vector<Field> list;
  void add(std::string name, std::string value) {
    list.push_back({std::move(name), {std::move(value), {}}, 1});
  }
};

void addQuantiles(Fields& f, const std::string& name, const ChanceQuantiles& q) {
  for (int32_t i = 0; i < kChanceCount; ++i)
    f.add(name + "." + std::to_string(kChancePercents[i]), whole(q.at[i]));
}

void addTally(Fields& f, const std::string& name, const ConsumptionTally& tally, double successes) {
  const bool any = successes > 0.0;
  f.add(name + ".max", any ? whole(tally.maxValue) : "null");
  f.add(name + ".min", any ? whole(tally.minValue) : "null");
  f.add(name + ".mean", any ? number(expectedValue(tally, successes)) : "null");
  for (int32_t percent : kChancePercents)
    f.add(name + ".p" + std::to_string(percent), whole(tallyQuantile(tally, percent, 100)));
}

Fields collectFields(const SimulationParameters& p, const ExactReport& exact,
                     const SimulationReport* simulation) {
  Fields f;
  f.add("start", whole(p.initialLevel));
  f.add("target", whole(p.targetLevel));
  f.add("attempts", whole(p.attemptsPerSet));
  const ExactFigures& e = exact.figures;
  f.add("exact.success_probability", number(e.successProbability));
  f.add("exact.expected_attempts", number(e.expectedAttempts));
  f.add("exact.coke_mean", number(e.cokeMean));
  f.add("exact.coke_sd", number(e.cokeSd));
  f.add("exact.equipment_mean", number(e.equipmentMean));
  f.add("exact.equipment_sd", number(e.equipmentSd));
  addQuantiles(f, "exact.attempts_for", exact.attemptsFor);
  addQuantiles(f, "exact.coke_budget_for", exact.cokeBudgetFor);
  const UntilReached& u = exact.untilReached;
  f.add("exact.until_reached.attempts_mean", number(u.attemptsMean));
  f.add("exact.until_reached.attempts_sd", number(u.attemptsSd));
  f.add("exact.until_reached.coke_mean", number(u.cokeMean));
  f.add("exact.until_reached.coke_sd", number(u.cokeSd));
  f.add("exact.until_reached.equipment_mean", number(u.equipmentMean));
  f.add("exact.until_reached.equipment_sd", number(u.equipmentSd));
  addQuantiles(f, "exact.until_reached.equipment_for", u.equipmentFor);
  if (exact.coke.given)
    f.add("exact.until_reached.chance_within_coke", number(exact.chanceWithinCoke));
  if (exact.equipment.given)
    f.add("exact.until_reached.chance_within_equipment", number(exact.chanceWithinEquipment));
  if (!simulation) return f;
  const PassResults& r = simulation->results;
  const double setsRun = std::floor(p.repetitions);
  f.add("simulation.seed", std::to_string(simulation->seed));
  f.add("simulation.sets", number(p.repetitions));
  f.add("simulation.successful_sets", number(r.successfulSets));
  f.add("simulation.success_rate", number(r.successfulSets / p.repetitions));
  const Interval ci = wilsonInterval95(r.successfulSets, setsRun);
  f.list.push_back({"simulation.success_rate_ci95", {number(ci.low), number(ci.high)}, 2});
  f.add("simulation.standard_errors_from_exact",
        number(standardErrorsFrom(e.successProbability, r.successfulSets, setsRun)));
  if (p.countCoke == 1) addTally(f, "simulation.coke", r.coke, r.successfulSets);
  if (p.countEquipment == 1) addTally(f, "simulation.equipment", r.equipment, r.successfulSets);
  return f;
}

// The leading components of `name` (all but the last), split at the dots.
std::vector<std::string> parentsOf(const std::string& name) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t dot; (dot = name.find('.', from)) != std::string::npos; from = dot + 1)
    parts.push_back(name.substr(from, dot - from));
  return parts;
}

void writeJson(TextOutput& out, const Fields& f) {
  std::vector<std::string> open;  // objects open below the top one
  out.put("{");
  bool first = true;
  for (const Field& field : f.list) {
    const std::vector<std::string> parents = parentsOf(field.name);
    size_t common = 0;
    while (common < open.size() && common < parents.size() && open[common] == parents[common])
      ++common;
    for (; open.size() > common; open.pop_back()) out.put("}");
    for (; open.size() < parents.size(); first = true) {
      out.printAscii("%s\"%s\":{", first ? "" : ",", parents[open.size()].c_str());
      open.push_back(parents[open.size()]);
    }
    const std::string key = field.name.substr(field.name.rfind('.') + 1);
    out.printAscii("%s\"%s\":", first ? "" : ",", key.c_str());
    if (field.count == 2)
      out.printAscii("[%s,%s]", field.values[0].c_str(), field.values[1].c_str());
    else
      out.put(field.values[0].c_str());
    first = false;
  }
  for (; !open.empty(); open.pop_back()) out.put("}");
  out.put("}\n");
}

// A header row and one row; a missing number is an empty field.
void writeCsv(TextOutput& out, const Fields& f) {
  const char* separator = "";
  for (const Field& field : f.list) {
    if (field.count == 2)
      out.printAscii("%s%s.low,%s.high", separator, field.name.c_str(), field.name.c_str());
    else
      out.printAscii("%s%s", separator, field.name.c_str());
    separator = ",";
  }
  out.put("\n");
  separator = "";
  for (const Field& field : f.list) {
    for (int i = 0; i < field.count; ++i) {
      const std::string& v = field.values[i];
      out.printAscii("%s%s", separator, v == "null" ? "" : v.c_str());
      separator = ",";
    }
  }
  out.put("\n");
}

// ---- Text: the dialogue's report, then the rest, in the program's language.

void sayTally(TextOutput& t, const ConsumptionTally& tally, double successes, double exactMean,
              const TextId ids[6]) {
  t.print(ids[0], tally.maxValue);
  t.print(ids[1], tally.minValue);
  t.print(ids[2], expectedValue(tally, successes));
  if (std::isfinite(exactMean)) t.print(ids[3], exactMean);
  if (successes > 0.0)
    t.print(ids[4], tallyQuantile(tally, 50, 100), tallyQuantile(tally, 90, 100),
            tallyQuantile(tally, 99, 100));
  else
    t.put("\n");
}

void writeSimulationText(TextOutput& t, const SimulationParameters& p, const ExactReport& exact,
                         const SimulationReport& simulation) {
  const PassResults& r = simulation.results;
  const double setsRun = std::floor(p.repetitions);
  printResultHeading(t, p, r);
  t.print(TextId::reportSeed, simulation.seed);
  const Interval ci = wilsonInterval95(r.successfulSets, setsRun);
  t.print(TextId::reportInterval, ci.low * 100.0, ci.high * 100.0);
  const double z = standardErrorsFrom(exact.figures.successProbability, r.successfulSets, setsRun);
  if (std::isfinite(z))
    t.print(TextId::reportDeviation, z);
  else
    t.print(TextId::reportDeviationNone);
  static const TextId kCoke[] = {TextId::cokeMax, TextId::cokeMin, TextId::cokeExpected,
                                 TextId::cokeExactMean, TextId::cokePercentiles};
  static const TextId kEquipment[] = {TextId::equipmentMax, TextId::equipmentMin,
                                      TextId::equipmentExpected, TextId::equipmentExactMean,
                                      TextId::equipmentPercentiles};
  if (p.countCoke == 1) sayTally(t, r.coke, r.successfulSets, exact.figures.cokeMean, kCoke);
  if (p.countEquipment == 1)
    sayTally(t, r.equipment, r.successfulSets, exact.figures.equipmentMean, kEquipment);
}

// A player who keeps trying: what it costs in all, and the chance within the budgets named.
void writeUntilReachedText(TextOutput& t, const ExactReport& exact) {
  const UntilReached& u = exact.untilReached;
  t.print(TextId::untilReachedHeading);
  t.print(TextId::untilReachedAttempts, u.attemptsMean, u.attemptsSd);
  t.print(TextId::untilReachedCoke, u.cokeMean, u.cokeSd);
  t.print(TextId::untilReachedEquipment, u.equipmentMean, u.equipmentSd);
  for (int32_t i = 0; i < kChanceCount; ++i) {
    const int64_t pieces = u.equipmentFor.at[i];
    if (pieces == kBeyondLimit)
      t.print(TextId::untilReachedEquipmentBeyond, kChancePercents[i]);
    else
      t.print(TextId::untilReachedEquipmentFor, kChancePercents[i], static_cast<long long>(pieces));
  }
  if (exact.coke.given) {
    const long long budget = exact.coke.amount;
    t.print(TextId::withinCokeChance, budget, exact.chanceWithinCoke * 100.0);
    t.print(TextId::withinCokeLuck, budget, (1.0 - exact.chanceWithinCoke) * 100.0);
  }
  if (exact.equipment.given) {
    const long long budget = exact.equipment.amount;
    t.print(TextId::withinEquipmentChance, budget, exact.chanceWithinEquipment * 100.0);
    t.print(TextId::withinEquipmentLuck, budget, (1.0 - exact.chanceWithinEquipment) * 100.0);
  }
}

void writeExactText(TextOutput& t, const SimulationParameters& p, const ExactReport& exact,
                    bool describeSet) {
  const ExactFigures& e = exact.figures;
  t.print(TextId::exactHeading);
  if (describeSet)
    t.print(TextId::resultSetDescription, p.initialLevel, p.targetLevel, p.attemptsPerSet);
  t.print(TextId::exactProbability, e.successProbability * 100.0);
  t.print(TextId::exactExpectedAttempts, e.expectedAttempts);
  if (e.successProbability > 0.0) {
    t.print(TextId::exactCoke, e.cokeMean, e.cokeSd);
    t.print(TextId::exactEquipment, e.equipmentMean, e.equipmentSd);
  } else {
    t.print(TextId::exactNoSuccess);
  }
  t.put("\n");
  for (int32_t i = 0; i < kChanceCount; ++i) {
    const int64_t n = exact.attemptsFor.at[i];
    if (n == kBeyondLimit)
      t.print(TextId::exactAttemptsBeyond, kChancePercents[i]);
    else
      t.print(TextId::exactAttemptsFor, kChancePercents[i], static_cast<long long>(n));
  }
  for (int32_t i = 0; i < kChanceCount; ++i) {
    const int64_t coke = exact.cokeBudgetFor.at[i];
    if (coke == kBeyondLimit)
      t.print(TextId::exactCokeBeyond, kChancePercents[i]);
    else
      t.print(TextId::exactCokeFor, kChancePercents[i], static_cast<long long>(coke));
  }
  writeUntilReachedText(t, exact);
}

}  // namespace

ExactReport exactReport(const SimulationParameters& p, const Budget& coke,
                        const Budget& equipment) {
  const int32_t start = p.initialLevel;
  const int32_t target = p.targetLevel;
  ExactReport exact{exactFigures(start, target, p.attemptsPerSet),
                    attemptsForChances(start, target),
                    cokeBudgetsForChances(start, target),
                    untilReached(start, target),
                    coke,
                    equipment,
                    0.0,
                    0.0};
  if (coke.given) exact.chanceWithinCoke = chanceWithinCoke(start, target, coke.amount);
  if (equipment.given)
    exact.chanceWithinEquipment = chanceWithinEquipment(start, target, equipment.amount);
  return exact;
}

void writeReport(TextOutput& out, OutputFormat format, const SimulationParameters& parameters,
                 const ExactReport& exact, const SimulationReport* simulation) {
  switch (format) {
    case OutputFormat::kJson:
      writeJson(out, collectFields(parameters, exact, simulation));
      break;
    case OutputFormat::kCsv:
      writeCsv(out, collectFields(parameters, exact, simulation));
      break;
    case OutputFormat::kText:
      if (simulation) writeSimulationText(out, parameters, exact, *simulation);
      writeExactText(out, parameters, exact, simulation == nullptr);
      break;
  }
}

ReportFigures reportFigures(const SimulationParameters& p, const ExactReport& exact,
                            const SimulationReport* simulation) {
  ReportFigures f{};
  f.start = p.initialLevel;
  f.target = p.targetLevel;
  f.attempts = p.attemptsPerSet;
  f.simulated = simulation != nullptr;
  if (simulation) {
    const PassResults& r = simulation->results;
    f.sets = p.repetitions;
    f.seed = simulation->seed;
    f.successfulSets = r.successfulSets;
    f.rate = r.successfulSets / p.repetitions;
    const Interval ci = wilsonInterval95(r.successfulSets, std::floor(p.repetitions));
    f.rateLow = ci.low;
    f.rateHigh = ci.high;
    f.coke = p.countCoke == 1 ? &r.coke : nullptr;
    f.equipment = p.countEquipment == 1 ? &r.equipment : nullptr;
  }
  const ExactFigures& e = exact.figures;
  f.exactChance = e.successProbability;
  f.cokeMean = e.cokeMean;
  f.cokeSd = e.cokeSd;
  f.equipmentMean = e.equipmentMean;
  f.equipmentSd = e.equipmentSd;
  static_assert(kReportChanceCount == kChanceCount && kBeyondTheLimit == kBeyondLimit);
  for (int32_t i = 0; i < kChanceCount; ++i) {
    f.attemptsFor[i] = exact.attemptsFor.at[i];
    f.cokeBudgetFor[i] = exact.cokeBudgetFor.at[i];
  }
  // The curve runs a quarter past the 99% point (or to the attempts limit if that is beyond it).
  const int64_t last = exact.attemptsFor.at[kChanceCount - 1];
  f.curveEnd = last == kBeyondLimit ? kAttemptsLimit : std::max<int64_t>(10, last + last / 4);
  f.chanceCurve = chancesWithin(p.initialLevel, p.targetLevel, chanceCurveAttempts(f));

  const UntilReached& u = exact.untilReached;
  f.keepTrying = true;
  f.keepAttemptsMean = u.attemptsMean;
  f.keepAttemptsSd = u.attemptsSd;
  f.keepCokeMean = u.cokeMean;
  f.keepCokeSd = u.cokeSd;
  f.keepEquipmentMean = u.equipmentMean;
  f.keepEquipmentSd = u.equipmentSd;
  for (int32_t i = 0; i < kChanceCount; ++i) f.equipmentFor[i] = u.equipmentFor.at[i];
  f.budgetCokeGiven = exact.coke.given;
  f.budgetCoke = exact.coke.amount;
  f.chanceWithinBudgetCoke = exact.chanceWithinCoke;
  f.budgetEquipmentGiven = exact.equipment.given;
  f.budgetEquipment = exact.equipment.amount;
  f.chanceWithinBudgetEquipment = exact.chanceWithinEquipment;
  const std::vector<int64_t> budgets = keepTryingCokeBudgets(f);
  f.cokeBudgetCurve.resize(budgets.size());
  chancesWithinCoke(p.initialLevel, p.targetLevel, budgets.data(), f.cokeBudgetCurve.data(),
                    static_cast<int32_t>(budgets.size()));
  for (const int64_t pieces : keepTryingPieceCounts(f))
    f.pieceCurve.push_back(chanceWithinEquipment(p.initialLevel, p.targetLevel, pieces));
  return f;
}

}  // namespace enhance
