// What the page asks of the program, as plain C functions for its scripts: the texts, the
// questions of its form and the reading of their answers, the exact figures of a question, and a
// seeded pass run in slices so that a worker can show its progress and stop it between two. Every
// figure is written by the command line's own report code, so the page shows the same digits as
// `enhance-sim --seed`.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "random/sfmt.h"
#include "simulator/analysis/exact_report.h"
#include "simulator/engine/engine.h"
#include "simulator/pass/sliced_pass.h"
#include "simulator/pass/tally_guard.h"
#include "simulator/questions/level_price.h"
#include "simulator/questions/question.h"
#include "simulator/report/chance_chart.h"
#include "simulator/report/cost_chart.h"
#include "simulator/report/gather_figures.h"
#include "simulator/report/json_report.h"
#include "simulator/report/keep_trying_chart.h"
#include "simulator/report/simulation_report.h"
#include "simulator/report/tallies.h"
#include "simulator/report/text_report.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/rules_file/formatted_text.h"
#include "simulator/rules_file/machine_settling.h"
#include "simulator/rules_file/rules_file.h"
#include "simulator/texts/text_output.h"
#include "simulator/texts/texts.h"

namespace enhance {
namespace {

// The last answer handed to the page; valid until the next call.
std::string answer;

// The page's answers are JSON objects of strings, written to never throw: text that is not
// UTF-8 (none of the program's is) would come out replaced rather than stop the module.
const char* answerOf(const nlohmann::ordered_json& object) {
  answer = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return answer.c_str();
}

// The question's machine and prices, as web_set_machine and web_set_prices last set them: every
// figure after that is of them, as the command line's are of its --rules, bonus and prices.
MachineInUse machineInUse = builtInMachine();
PricesAsked pricesAsked = noPricesAsked();

using ReportWriter = void (*)(TextOutput&, const SimulationParameters&, const ExactReport&,
                              const SimulationReport*);

// The report in one of the command line's forms, through a memory stream as the command line
// writes it to standard output.
std::string reportText(ReportWriter write, const SimulationParameters& p, const ExactReport& exact,
                       const SimulationReport* simulation) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  if (!out) return {};
  TextOutput text{out, TextEncoding::Utf8, 0};
  write(text, p, exact, simulation);
  std::fclose(out);
  std::string bytes(buffer, size);
  std::free(buffer);
  return bytes;
}

void writeJsonOnly(TextOutput& out, const SimulationParameters& p, const ExactReport& exact,
                   const SimulationReport* simulation) {
  writeJsonReport(out, p, exact, simulation, machineInUse);
}

void writeTextOnly(TextOutput& out, const SimulationParameters& p, const ExactReport& exact,
                   const SimulationReport* simulation) {
  writeTextReport(out, p, exact, simulation, machineInUse);
}

void writePassOnly(TextOutput& out, const SimulationParameters& p, const ExactReport& exact,
                   const SimulationReport* simulation) {
  writePassText(out, p, exact, *simulation);
}

// {} when a setting is taken, else {"field": the page field at fault, "message": the line that
// says why, without its newline; empty when the field's own range says it}.
const char* refusal(const char* field, std::string message) {
  nlohmann::ordered_json answers = nlohmann::ordered_json::object();
  if (!field) return answerOf(answers);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  answers["field"] = field;
  answers["message"] = message;
  return answerOf(answers);
}

// The budgets of the question under way; a negative amount is none given.
Budget budgetOf(double amount) {
  return amount < 0.0 ? Budget{false, 0} : Budget{true, static_cast<int64_t>(amount)};
}

// {"json": the command line's JSON, "exactText" and (after a pass) "passText": the text report's
// two parts, the answers the page leads with (the chance; within each budget given, and both;
// the cost, and the cheapest plan's when it saves), and the charts' SVG}.
// chartWidth 0: no charts, for the figures alone as fast as they come.
const char* describe(const SimulationParameters& p, const Budget& coke, const Budget& equipment,
                     const SimulationReport* simulation, double chartWidth) {
  const ExactReport exact = exactReport(machineInUse.machine, p, coke, equipment, pricesAsked);
  nlohmann::ordered_json answers;
  answers["json"] = reportText(writeJsonOnly, p, exact, simulation);
  // The exact part as `enhance-sim --exact` writes it, whether or not a pass ran.
  answers["exactText"] = reportText(writeTextOnly, p, exact, nullptr);
  if (simulation) answers["passText"] = reportText(writePassOnly, p, exact, simulation);
  answers["chance"] = exact.figures.successProbability;
  if (coke.given) answers["withinCoke"] = exact.chanceWithinCoke;
  if (equipment.given) answers["withinEquipment"] = exact.chanceWithinEquipment;
  // A figure that cannot be given exactly is NaN, written null.
  if (coke.given && equipment.given)
    answers["withinBoth"] = bothAnswered(exact.both) ? exact.both.chance : NAN;
  if (exact.asked.given) {
    answers["costMean"] = static_cast<double>(exact.cost.costMean);
    // The cheapest plan leads only when it buys something cheaper than going on.
    if (exact.plan.costMean < exact.plan.defaultCostMean)
      answers["planCostMean"] = static_cast<double>(exact.plan.costMean);
  }
  if (chartWidth <= 0.0) return answerOf(answers);
  const ReportFigures figures = reportFigures(p, exact, simulation, machineInUse);
  std::string chart;
  drawChanceChart(chart, figures, chartWidth);
  answers["chanceChart"] = chart;
  for (const TallyForm& form : kTallyForms) {
    const ConsumptionTally* tally = figures.*form.figuresTally;
    if (!tally) continue;
    chart.clear();
    drawCostChart(chart, *form.chart, *tally, figures.*form.figuresMean, chartWidth);
    answers[std::string(form.key) + "Chart"] = chart;
  }
  // Keep trying: the chance within a coke budget, and the pieces used.
  chart.clear();
  drawKeepTryingCokeChart(chart, figures, chartWidth);
  answers["keepCokeChart"] = chart;
  chart.clear();
  drawKeepTryingPiecesChart(chart, figures, chartWidth);
  answers["keepPiecesChart"] = chart;
  return answerOf(answers);
}

SimulationParameters parametersOf(int32_t start, int32_t target, int32_t attempts, double sets,
                                  int32_t coke, int32_t equipment) {
  return {start, target, attempts, sets, coke, equipment};
}

// A text's name in web_texts(), as the page looks it up.
const char* textName(TextId id) {
  static const char* const kNames[] = {
#define TEXT(name, text_) #name,
#include "simulator/texts/texts.inc"
#undef TEXT
  };
  return kNames[static_cast<size_t>(id)];
}

// The pass under way, and its budgets: one at a time, as the worker runs one.
SlicedPass pass;
Budget passCoke{false, 0}, passEquipment{false, 0};

}  // namespace
}  // namespace enhance

using namespace enhance;

extern "C" {

// Every text of the program as {"name": "UTF-8 text", ...}, printf conversions left in place.
EMSCRIPTEN_KEEPALIVE const char* web_texts() {
  nlohmann::ordered_json texts = nlohmann::ordered_json::object();
#define TEXT(name, text_) texts[#name] = text(TextId::name, TextEncoding::Utf8);
#include "simulator/texts/texts.inc"
#undef TEXT
  return answerOf(texts);
}

// The questions the page's form asks, in order, as [{"name": its field and address parameter,
// "kind", "low", "high", "real", "optional", "label": the name of its text, "accepts": what it
// takes on the built-in machine, "default"}, ...]. Optional: it may be left blank.
EMSCRIPTEN_KEEPALIVE const char* web_questions() {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const Question& q : questions()) {
    if (q.label == TextId::empty) continue;
    nlohmann::ordered_json row;
    row["name"] = q.option;
    row["kind"] = questionKindName(q.kind);
    row["label"] = textName(q.label);
    row["accepts"] = acceptsOnMachine(q, kDesignMachine, TextEncoding::Utf8);
    row["default"] = q.pageDefault ? q.pageDefault : "";
    row["low"] = q.bounds.low;
    row["high"] = q.bounds.high;
    row["real"] = numberForm(q.kind) == NumberForm::kReal;
    // Left blank, a seed is the clock's seconds, and a budget, a price or a bonus is none.
    row["optional"] = q.pageDefault && *q.pageDefault == '\0';
    rows.push_back(row);
  }
  return answerOf(rows);
}

// What the question accepts on the machine set, in the words under its field when refused.
EMSCRIPTEN_KEEPALIVE const char* web_accepts(const char* name) {
  const Question* q = questionByOption(name);
  answer = q ? acceptsOnMachine(*q, machineInUse.machine, TextEncoding::Utf8) : "";
  return answer.c_str();
}

// The page field's text read by the grammar every answer is read by, a level's range on the
// machine set: its value, or NaN when it is not a number of the question's form or is out of its
// range. A LEVEL=PRICE is read as --buy reads one; its value is the price.
EMSCRIPTEN_KEEPALIVE double web_check(const char* name, const char* text) {
  const Question* q = questionByOption(name);
  if (!q) return NAN;
  if (q->kind == QuestionKind::kLevelPrice) {
    int32_t level = 0;
    int64_t price = 0;
    return readLevelPrice(text, level, price) ? static_cast<double>(price) : NAN;
  }
  double value = NAN;
  return readAnswerOnMachine(*q, machineInUse.machine, text, value) ? value : NAN;
}

// Sets the machine of the questions to come, as --rules, --success-scale and --success-add do:
// the rules file's text (empty: the built-in machine), named `fileName` in its messages, and the
// event's bonus (1 and 0: none). Answers as refusal() does; a refused setting leaves the built-in
// machine.
EMSCRIPTEN_KEEPALIVE const char* web_set_machine(const char* rulesText, const char* fileName,
                                                 double scale, double add) {
  machineInUse = builtInMachine();
  NamedMachine named;
  std::string message;
  const bool fromFile = *rulesText != '\0';
  if (fromFile && readRulesText(rulesText, std::strlen(rulesText), fileName, TextEncoding::Utf8,
                                named, message) != RulesFileStatus::Read)
    return refusal("rules", message);
  MachineInUse settled;
  if (!settleMachineInUse(fromFile ? &named : nullptr, {scale, add}, TextEncoding::Utf8, settled,
                          message))
    return refusal(add != kNoBonus.add ? "success-add" : "success-scale", message);
  machineInUse = settled;
  return refusal(nullptr, {});
}

// Sets the prices of the questions to come, as --coke-price, --equipment-price and --buy do:
// a price below 0 is none named; `buys` is LEVEL=PRICE pairs apart by spaces, each below
// `target` (a +0 piece at the equipment's price). Answers as refusal() does; a refused list
// leaves no prices.
EMSCRIPTEN_KEEPALIVE const char* web_set_prices(int32_t target, double cokePrice,
                                                double equipmentPrice, const char* buys) {
  // Landed through the questions' rows, as the command line lands --coke-price, --equipment-price
  // and each --buy, and held to the target by the same rule.
  Answers a = noAnswers();
  a.parameters.targetLevel = target;
  const auto landPrice = [&a](QuestionId id, double price) {
    if (price >= 0.0) question(id).land(a, {nullptr, static_cast<int64_t>(price), price});
  };
  landPrice(QuestionId::cokePrice, cokePrice);
  landPrice(QuestionId::equipmentPrice, equipmentPrice);
  // The pairs outlive the answers that point at them.
  std::vector<std::string> pairs;
  std::string all(buys);
  for (size_t from = all.find_first_not_of(' '); from != std::string::npos;
       from = all.find_first_not_of(' ', from)) {
    const size_t end = std::min(all.find(' ', from), all.size());
    pairs.push_back(all.substr(from, end - from));
    from = end;
  }
  pricesAsked = noPricesAsked();
  for (const std::string& pair : pairs)
    if (!landAnswer(question(QuestionId::buy), machineInUse.machine, pair.c_str(), a))
      return refusal("buy", {});
  if (buysFitTheTarget(a)) return refusal("buy", {});
  pricesAsked = a.prices;
  return refusal(nullptr, {});
}

// The exact figures alone, as `enhance-sim --exact` gives them, and their charts drawn
// `chartWidth` wide (none for 0). A budget below 0 is none given.
EMSCRIPTEN_KEEPALIVE const char* web_exact(int32_t start, int32_t target, int32_t attempts,
                                           double budgetCoke, double budgetEquipment,
                                           double chartWidth) {
  return describe(parametersOf(start, target, attempts, 1.0, 0, 0), budgetOf(budgetCoke),
                  budgetOf(budgetEquipment), nullptr, chartWidth);
}

// Starts a pass seeded and run as the command line's, on the machine set: the same sets from
// the same draws. Answers "" or, when the coke of a set could pass what the tally holds, the
// command line's line refusing it (and starts nothing).
EMSCRIPTEN_KEEPALIVE const char* web_pass_start(int32_t start, int32_t target, int32_t attempts,
                                                double sets, int32_t coke, int32_t equipment,
                                                uint32_t seed, double budgetCoke,
                                                double budgetEquipment) {
  const SimulationParameters p = parametersOf(start, target, attempts, sets, coke, equipment);
  int32_t most = 0;
  const TextId refused =
      cokeTallyRefusal(machineInUse.machine, p, kCommandLineTallyTexts, most);
  if (refused != TextId::empty) {
    answer = formattedText(TextEncoding::Utf8, refused, most);
    return answer.c_str();
  }
  passCoke = budgetOf(budgetCoke);
  passEquipment = budgetOf(budgetEquipment);
  startSlicedPass(pass, theGenerator, machineInUse.machine, seed, p);
  answer.clear();
  return answer.c_str();
}

// Runs the pass's next sets, stopping after the one with which they reach `attemptBudget`
// attempts or at the end of the pass; returns the sets done so far. Each set takes the draws it
// would take in one unbroken pass, so the slices add up to that pass.
EMSCRIPTEN_KEEPALIVE double web_pass_run(double attemptBudget) {
  return runPassSlice(pass, theGenerator, static_cast<int64_t>(attemptBudget));
}

// The finished pass: the command line's JSON and text, and every chart drawn `chartWidth` wide.
EMSCRIPTEN_KEEPALIVE const char* web_pass_report(double chartWidth) {
  const SimulationReport simulation{pass.seed, *pass.results};
  return describe(pass.parameters, passCoke, passEquipment, &simulation, chartWidth);
}

}  // extern "C"
