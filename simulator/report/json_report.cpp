#include "simulator/report/json_report.h"

#include "simulator/rules/attempt_outcomes.h"

#include <cmath>
#include <string>

#include "simulator/questions/question.h"
#include "simulator/report/luck_forms.h"
#include "simulator/report/machine_lines.h"
#include "simulator/report/pass_summary.h"
#include "simulator/report/tallies.h"
#include "simulator/report/tally_percentiles.h"

namespace enhance {
namespace {

// A question's answer under its row's key, in the object the key's path names.
const char* leafOf(QuestionId id) {
  return keyLeaf(question(id));
}

using Json = nlohmann::ordered_json;

// Negative counts stand for "none".
Json whole(int64_t v) {
  return v < 0 ? Json(nullptr) : Json(v);
}

// A measure; one with no value (NaN) is written as null.
Json measure(double v) {
  return std::isfinite(v) ? Json(v) : Json(nullptr);
}

Json quantiles(const ChanceQuantiles& q) {
  Json object = Json::object();
  for (int32_t i = 0; i < kChanceCount; ++i)
    object[std::to_string(kChancePercents[i])] = whole(q.at[i]);
  return object;
}

Json tallyJson(const ConsumptionTally& tally, double successes) {
  const bool any = successes > 0.0;
  Json object = Json::object();
  object["max"] = any ? whole(tally.maxValue) : Json(nullptr);
  object["min"] = any ? whole(tally.minValue) : Json(nullptr);
  object["mean"] = any ? measure(expectedValue(tally, successes)) : Json(nullptr);
  for (const int32_t percent : kChancePercents) {
    std::string key = "p";  // appended: "p" + to_string trips GCC 12's -Wrestrict
    key += std::to_string(percent);
    object[key] = whole(tallyQuantile(tally, percent, 100));
  }
  return object;
}

// A choice of the plan: null for going on (after a loss, taking the replacement), else the level
// of the piece bought.
Json choice(int32_t level) {
  return level == kGoOn ? Json(nullptr) : Json(level);
}

Json fromEachStartJson(const FromEachStart& each) {
  Json rows = Json::array();
  for (int32_t start = 0; start < each.target; ++start) {
    const StartMeans& m = each.from[start];
    Json row = Json::object();
    row["start"] = start;
    row["attempts_mean"] = measure(static_cast<double>(m.attempts));
    row["coke_mean"] = measure(static_cast<double>(m.coke));
    row["equipment_mean"] = measure(static_cast<double>(m.pieces));
    row["cost_mean"] = measure(static_cast<double>(m.cost));
    rows.push_back(row);
  }
  return rows;
}

Json planJson(const ExactReport& exact, int32_t target) {
  const CheapestPlan& plan = exact.plan;
  Json j = Json::object();
  Json& atLevel = j["at_level"] = Json::array();
  for (int32_t level = 0; level < target; ++level)
    atLevel.push_back({{"level", level}, {"buy", choice(plan.atLevel[level])}});
  Json& afterLoss = j["after_loss"] = Json::array();
  for (int32_t level = 0; level < target; ++level)
    if (exact.losesPiece[level])
      afterLoss.push_back({{"level", level}, {"buy", choice(plan.afterLoss[level])}});
  j["cost_mean"] = measure(static_cast<double>(plan.costMean));
  j["cost_sd"] = measure(static_cast<double>(plan.costSd));
  j["default_cost_mean"] = measure(static_cast<double>(plan.defaultCostMean));
  return j;
}

// Each choice of where to protect from (null: nowhere), its keep-trying cost, the cheapest marked.
Json protectionTableJson(const ProtectionTable& table) {
  Json rows = Json::array();
  for (int32_t i = 0; i < table.count; ++i) {
    const int32_t from = table.protectFrom[i];
    rows.push_back({{"protect_from", from == kNoProtection ? Json(nullptr) : Json(from)},
                    {"cost_mean", measure(static_cast<double>(table.costMean[i]))},
                    {"cost_sd", measure(static_cast<double>(table.costSd[i]))},
                    {"cheapest", i == table.cheapest}});
  }
  return rows;
}

Json exactJson(const ExactReport& exact, int32_t target) {
  const ExactFigures& e = exact.figures;
  Json j = Json::object();
  j["success_probability"] = measure(e.successProbability);
  j["expected_attempts"] = measure(e.expectedAttempts);
  j["coke_mean"] = measure(e.cokeMean);
  j["coke_sd"] = measure(e.cokeSd);
  j["equipment_mean"] = measure(e.equipmentMean);
  j["equipment_sd"] = measure(e.equipmentSd);
  j["attempts_for"] = quantiles(exact.attemptsFor);
  j["coke_budget_for"] = quantiles(exact.cokeBudgetFor);
  const UntilReached& u = exact.untilReached;
  Json& until = j["until_reached"] = Json::object();
  until["attempts_mean"] = measure(u.attemptsMean);
  until["attempts_sd"] = measure(u.attemptsSd);
  until["coke_mean"] = measure(u.cokeMean);
  until["coke_sd"] = measure(u.cokeSd);
  until["equipment_mean"] = measure(u.equipmentMean);
  until["equipment_sd"] = measure(u.equipmentSd);
  if (exact.protectable) {
    until["protection_mean"] = measure(u.protectionMean);
    until["protection_sd"] = measure(u.protectionSd);
  }
  until["equipment_for"] = quantiles(u.equipmentFor);
  if (exact.coke.given) until["chance_within_coke"] = measure(exact.chanceWithinCoke);
  if (exact.equipment.given)
    until["chance_within_equipment"] = measure(exact.chanceWithinEquipment);
  if (exact.coke.given && exact.equipment.given)
    until["chance_within_both"] = measure(exact.both.chance);
  for (const LuckForm& form : kLuckForms) {
    const LuckFigures& figures = exact.*form.figures;
    if (!figures.given) continue;
    // Under the object the question's key names: exact.luck.<what>.spent.
    const Question& q = question(form.question);
    const std::string path(q.key, static_cast<size_t>(keyLeaf(q) - 1 - q.key));
    Json& luck = j["luck"][path.substr(path.rfind('.') + 1)];
    luck[keyLeaf(q)] = figures.spent;
    luck["below"] = measure(figures.below);
    luck["at_most"] = measure(figures.atMost);
  }
  if (exact.asked.given) {
    until["cost_mean"] = measure(static_cast<double>(exact.cost.costMean));
    until["cost_sd"] = measure(static_cast<double>(exact.cost.costSd));
    j["from_each_start"] = fromEachStartJson(exact.fromEachStart);
    j["plan"] = planJson(exact, target);
    if (exact.protection.count > 0) j["protection_table"] = protectionTableJson(exact.protection);
  }
  return j;
}

// A player's log against the published odds: each level seen, then the G-test over them.
Json logJson(const LogFit& fit) {
  Json j = Json::object();
  j["attempts"] = fit.attempts;
  Json& levels = j["levels"] = Json::array();
  for (int32_t i = 0; i < fit.levelCount; ++i) {
    const LevelFit& l = fit.levels[i];
    Json row = Json::object();
    row["level"] = l.level;
    row["attempts"] = l.attempts;
    row["successes"] = l.successes;
    row["published"] = measure(l.published);
    row["p_value"] = measure(l.pValue);
    row["interval95"] = Json::array({measure(l.low), measure(l.high)});
    levels.push_back(row);
  }
  j["g"] = measure(fit.g);
  j["df"] = fit.df;
  j["p_value"] = measure(fit.pValue);
  return j;
}

Json simulationJson(const SimulationParameters& p, const ExactReport& exact,
                    const SimulationReport& simulation) {
  const PassResults& r = simulation.results;
  const double setsRun = std::floor(p.repetitions);
  Json j = Json::object();
  j[leafOf(QuestionId::seed)] = simulation.seed;
  j[leafOf(QuestionId::repetitions)] = measure(p.repetitions);
  j["successful_sets"] = measure(r.successfulSets);
  j["success_rate"] = measure(r.successfulSets / p.repetitions);
  const Interval ci = wilsonInterval95(r.successfulSets, setsRun);
  j["success_rate_ci95"] = Json::array({measure(ci.low), measure(ci.high)});
  j["standard_errors_from_exact"] =
      measure(standardErrorsFrom(exact.figures.successProbability, r.successfulSets, setsRun));
  for (const TallyForm& form : kTallyForms)
    if (p.*form.counted == 1) j[form.key] = tallyJson(r.*form.tally, r.successfulSets);
  return j;
}

// The machine as the run used it: the bonus already in its chances, and the bonus beside them.
Json machineJson(const MachineInUse& m) {
  Json j = Json::object();
  j["name"] = machineNameUtf8(m);
  j["top"] = m.machine.top;
  j[leafOf(QuestionId::successScale)] = m.bonus.scale;
  j[leafOf(QuestionId::successAdd)] = m.bonus.add;
  // The other games' rules, only where the machine has them: a file without them answers as it
  // always has.
  if (hasProtection(m.machine) || m.protectFrom != kNoProtection) {
    j[leafOf(QuestionId::protectFrom)] =
        m.protectFrom == kNoProtection ? Json(nullptr) : Json(m.protectFrom);
    j["protection_per"] = m.machine.protectionPerFailure ? "failure" : "attempt";
  }
  if (hasDestroyChance(m.machine)) j["replacement_level"] = m.machine.replacementLevel;
  if (m.machine.chanceTimeAfter > 0) j["chance_time_after"] = m.machine.chanceTimeAfter;
  Json& levels = j["levels"] = Json::array();
  for (int32_t level = 0; level <= m.machine.top; ++level) {
    const LevelRule& rule = m.machine.levels[level];
    Json row = Json::object();
    row["success"] = rule.successChance;
    row["coke"] = rule.cokePerAttempt;
    row["fail_to"] = rule.levelAfterFailure;
    if (rule.destroyChance > 0.0)
      row["destroy"] = rule.destroyChance;
    else
      row["destroy"] = rule.failureLosesPiece;
    if (rule.protectable) row["protected_fail_to"] = rule.protectedFailTo;
    if (rule.successStep > 0.0) {
      row["success_step"] = rule.successStep;
      row["success_max"] = rule.successMax;
    }
    if (rule.pity > 0) row["pity"] = rule.pity;
    levels.push_back(row);
  }
  return j;
}

}  // namespace

nlohmann::ordered_json reportJson(const SimulationParameters& p, const ExactReport& exact,
                                  const SimulationReport* simulation, const MachineInUse& machine) {
  Json j = Json::object();
  j[leafOf(QuestionId::initialLevel)] = whole(p.initialLevel);
  j[leafOf(QuestionId::targetLevel)] = whole(p.targetLevel);
  j[leafOf(QuestionId::attemptsPerSet)] = whole(p.attemptsPerSet);
  j["machine"] = machineJson(machine);
  j["exact"] = exactJson(exact, p.targetLevel);
  if (exact.log.given) j["log"] = logJson(exact.log);
  if (simulation) j["simulation"] = simulationJson(p, exact, *simulation);
  return j;
}

void writeJsonReport(TextOutput& out, const SimulationParameters& parameters,
                     const ExactReport& exact, const SimulationReport* simulation,
                     const MachineInUse& machine) {
  // Every key is ASCII; ensure_ascii keeps it so should one ever not be, and escapes the
  // machine's name (any byte that is not UTF-8 replaced).
  const std::string text = reportJson(parameters, exact, simulation, machine)
                               .dump(-1, ' ', true, Json::error_handler_t::replace) +
                           "\n";
  out.put(text.c_str());
}

}  // namespace enhance
