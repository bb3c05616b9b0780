#include <cstdio>
#include <cstring>
#include <iterator>

#include "simulator/questions/number_grammar.h"
#include "simulator/questions/question.h"
#include "simulator/rules/event_bonus.h"

namespace enhance {
namespace {

using P = SimulationParameters;

constexpr int64_t kMaxCokeBudget = INT64_C(1000000000000);    // 10^12
constexpr int64_t kMaxEquipmentBudget = INT64_C(1000000000);  // 10^9
constexpr int64_t kMaxPrice = INT64_C(1000000000000);            // 10^12
constexpr TextId kNone = TextId::empty;

constexpr Question kQuestions[] = {
    {QuestionId::initialLevel, "initialLevel", QuestionKind::kLevel, kMinInitialLevel,
     kMaxInitialLevel, "start", "start", TextId::askInitialLevel, TextId::retryInitialLevel,
     TextId::acceptsStart, TextId::helpStart, TextId::labelStart, TextId::acceptsStart, "0",
     &P::initialLevel, nullptr},
    {QuestionId::targetLevel, "targetLevel", QuestionKind::kLevel, kMinTargetLevel, kMaxTargetLevel,
     "target", "target", TextId::askTargetLevel, TextId::retryTargetLevel, TextId::acceptsTarget,
     TextId::helpTarget, TextId::labelTarget, TextId::acceptsTarget, "12", &P::targetLevel,
     nullptr},
    {QuestionId::attemptsPerSet, "attemptsPerSet", QuestionKind::kCount, kMinAttemptsPerSet,
     kMaxAttemptsPerSet, "attempts", "attempts", TextId::askAttempts, TextId::retryAttempts,
     TextId::acceptsAttempts, TextId::helpAttempts, TextId::labelAttempts, TextId::acceptsAttempts,
     "1000", &P::attemptsPerSet, nullptr},
    // The page and the command line take any real in range, so the page names that range.
    {QuestionId::repetitions, "repetitions", QuestionKind::kReal,
     static_cast<int64_t>(kMinRepetitions), static_cast<int64_t>(kMaxRepetitions), "sets",
     "simulation.sets", TextId::askRepetitions, TextId::retryRepetitions, TextId::acceptsSets,
     TextId::helpSets, TextId::labelSets, TextId::acceptsSets, "2000", nullptr, &P::repetitions},
    {QuestionId::countCoke, "countCoke", QuestionKind::kYesNo, 0, 1, "coke", nullptr,
     TextId::askCountCoke, TextId::retryCountCoke, kNone, TextId::helpCoke, TextId::labelCoke,
     TextId::acceptsYesNo, "1", &P::countCoke, nullptr},
    {QuestionId::countEquipment, "countEquipment", QuestionKind::kYesNo, 0, 1, "equipment", nullptr,
     TextId::askCountEquipment, TextId::retryCountEquipment, kNone, TextId::helpEquipment,
     TextId::labelEquipment, TextId::acceptsYesNo, "1", &P::countEquipment, nullptr},
    {QuestionId::budgetCoke, "budgetCoke", QuestionKind::kBudget, 0, kMaxCokeBudget, "budget-coke",
     nullptr, kNone, kNone, TextId::acceptsBudgetCoke, TextId::helpBudgetCoke,
     TextId::labelBudgetCoke, TextId::acceptsBudgetCoke, "", nullptr, nullptr},
    {QuestionId::budgetEquipment, "budgetEquipment", QuestionKind::kBudget, 1, kMaxEquipmentBudget,
     "budget-equipment", nullptr, kNone, kNone, TextId::acceptsBudgetEquipment,
     TextId::helpBudgetEquipment, TextId::labelBudgetEquipment, TextId::acceptsBudgetEquipment, "",
     nullptr, nullptr},
    {QuestionId::cokePrice, "cokePrice", QuestionKind::kPrice, 0, kMaxPrice, "coke-price", nullptr,
     kNone, kNone, TextId::acceptsCokePrice, TextId::helpCokePrice, TextId::labelCokePrice, TextId::acceptsCokePrice, "", nullptr,
     nullptr},
    {QuestionId::equipmentPrice, "equipmentPrice", QuestionKind::kPrice, 0, kMaxPrice,
     "equipment-price", nullptr, kNone, kNone, TextId::acceptsEquipmentPrice,
     TextId::helpEquipmentPrice, TextId::labelEquipmentPrice, TextId::acceptsEquipmentPrice, "", nullptr, nullptr},
    // The range is the price's; the level's, below the target, is checked once the target is known.
    {QuestionId::buy, "buy", QuestionKind::kLevelPrice, 0, kMaxPrice, "buy", nullptr, kNone, kNone,
     TextId::acceptsBuy, TextId::helpBuy, TextId::labelBuy, TextId::acceptsBuy, "", nullptr, nullptr},
    {QuestionId::seed, "seed", QuestionKind::kSeed, 0, UINT32_MAX, "seed", "simulation.seed", kNone,
     kNone, TextId::acceptsSeed, TextId::helpSeed, TextId::labelSeed, TextId::acceptsSeed, "",
     nullptr, nullptr},
    {QuestionId::format, "format", QuestionKind::kWord, 0, 0, "format", nullptr, kNone, kNone,
     TextId::acceptsFormat, TextId::helpFormat, kNone, kNone, nullptr, nullptr, nullptr},
    {QuestionId::report, "report", QuestionKind::kPath, 0, 0, "report", nullptr, kNone, kNone,
     TextId::acceptsReport, TextId::helpReport, kNone, kNone, nullptr, nullptr, nullptr},
    {QuestionId::threads, "threads", QuestionKind::kCount, 1, kMaxThreads, "threads", nullptr,
     kNone, kNone, TextId::acceptsThreads, TextId::helpThreads, kNone, kNone, nullptr, nullptr,
     nullptr},
    // The reports carry the file's machine itself, under "machine".
    {QuestionId::rules, "rules", QuestionKind::kRulesPath, 0, 0, "rules", nullptr, kNone, kNone,
     TextId::acceptsRules, TextId::helpRules, TextId::labelRules, TextId::acceptsRules, "", nullptr, nullptr},
    // 0 is the scale's end but not a scale: the command line refuses it apart.
    {QuestionId::successScale, "successScale", QuestionKind::kRealBonus,
     static_cast<int64_t>(kMinBonusScale), static_cast<int64_t>(kMaxBonusScale), "success-scale",
     "machine.success_scale", kNone, kNone, TextId::acceptsSuccessScale, TextId::helpSuccessScale,
     TextId::labelSuccessScale, TextId::acceptsSuccessScale, "", nullptr, nullptr},
    {QuestionId::successAdd, "successAdd", QuestionKind::kRealBonus,
     static_cast<int64_t>(kMinBonusAdd), static_cast<int64_t>(kMaxBonusAdd), "success-add",
     "machine.success_add", kNone, kNone, TextId::acceptsSuccessAdd, TextId::helpSuccessAdd,
     TextId::labelSuccessAdd, TextId::acceptsSuccessAdd, "", nullptr, nullptr},
};

constexpr bool rowsInIdOrder() {
  for (size_t i = 0; i < std::size(kQuestions); ++i)
    if (static_cast<size_t>(kQuestions[i].id) != i) return false;
  return true;
}
static_assert(rowsInIdOrder(), "question() finds a row by its id");

}  // namespace

NumberForm numberForm(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::kLevel:
    case QuestionKind::kCount:
    case QuestionKind::kYesNo:
    case QuestionKind::kSeed:
    case QuestionKind::kBudget:
    case QuestionKind::kPrice:
      return NumberForm::kInteger;
    case QuestionKind::kReal:
    case QuestionKind::kRealBonus:
      return NumberForm::kReal;
    case QuestionKind::kWord:
    case QuestionKind::kPath:
    case QuestionKind::kLevelPrice:
    case QuestionKind::kRulesPath:
      return NumberForm::kNone;
  }
  return NumberForm::kNone;
}

const char* questionKindName(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::kLevel:
      return "level";
    case QuestionKind::kCount:
      return "count";
    case QuestionKind::kReal:
      return "real";
    case QuestionKind::kYesNo:
      return "yes/no";
    case QuestionKind::kSeed:
      return "seed";
    case QuestionKind::kBudget:
      return "budget";
    case QuestionKind::kWord:
      return "word";
    case QuestionKind::kPath:
      return "path";
    case QuestionKind::kPrice:
      return "price";
    case QuestionKind::kLevelPrice:
      return "level=price";
    case QuestionKind::kRulesPath:
      return "rules file";
    case QuestionKind::kRealBonus:
      return "real bonus";
  }
  return "";
}

std::span<const Question> questions() {
  return kQuestions;
}

const Question& question(QuestionId id) {
  // The rows are in the order of their ids.
  return kQuestions[static_cast<size_t>(id)];
}

const char* questionKey(QuestionId id) {
  return question(id).key;
}

const Question* questionByOption(const char* option) {
  for (const Question& q : kQuestions)
    if (q.option && std::strcmp(q.option, option) == 0) return &q;
  return nullptr;
}

void rangeOnMachine(const Question& q, const Machine& machine, int64_t& low, int64_t& high) {
  low = q.low;
  high = q.kind == QuestionKind::kLevel ? q.high - kTopLevel + machine.top : q.high;
}

std::string acceptsOnMachine(const Question& q, const Machine& machine, TextEncoding encoding) {
  if (q.kind != QuestionKind::kLevel || machine.top == kTopLevel) return text(q.accepts, encoding);
  int64_t low = 0, high = 0;
  rangeOnMachine(q, machine, low, high);
  // The range's format in CP932 holds no '%' but its conversions: no trail byte is 0x25.
  char accepts[128];
  std::snprintf(accepts, sizeof accepts, text(TextId::acceptsLevelRange, encoding),
                static_cast<int>(low), static_cast<int>(high));
  return accepts;
}

bool inQuestionRange(const Question& q, double value) {
  // Written so that NaN fails. 0 is the scale's end but not a scale.
  if (q.id == QuestionId::successScale && !(value > kMinBonusScale)) return false;
  return value >= static_cast<double>(q.low) && value <= static_cast<double>(q.high);
}

bool readAnswerOnMachine(const Question& q, const Machine& machine, const char* text,
                         double& value) {
  double read = 0.0;
  switch (numberForm(q.kind)) {
    case NumberForm::kInteger: {
      int64_t whole = 0;
      if (!readWholeInteger(text, whole)) return false;
      read = static_cast<double>(whole);
      break;
    }
    case NumberForm::kReal:
      if (!readWholeReal(text, read)) return false;
      break;
    case NumberForm::kNone:
      return false;
  }
  if (!inQuestionRange(q, read)) return false;
  int64_t low = 0, high = 0;
  rangeOnMachine(q, machine, low, high);
  if (read > static_cast<double>(high)) return false;
  value = read;
  return true;
}

bool readWholeAnswer(const Question& q, const char* text, double& value) {
  return readAnswerOnMachine(q, kDesignMachine, text, value);
}

}  // namespace enhance
