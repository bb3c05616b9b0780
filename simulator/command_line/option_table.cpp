#include "simulator/command_line/option_table.h"

#include <cstring>
#include <iterator>
#include <string>

#include "simulator/questions/level_price.h"

namespace enhance {
namespace {

// LEVEL=PRICE, each level once; whether the level is below the target is for the end, when the
// target is known.
bool applyBuy(CommandLineRequest& r, const OptionArgument& a) {
  int32_t level = 0;
  int64_t price = 0;
  if (!readLevelPrice(a.text, level, price)) return false;
  const auto at = static_cast<size_t>(level);
  if (r.buyText[at]) return false;
  r.buyText[at] = a.text;
  r.prices.given = true;
  r.prices.prices.pieceAt[at] = price;
  return true;
}

// What the command line does with a question's answer beyond the parameters (apply may be null),
// and how the option bears on the others: one row for each question with an option.
struct Landing {
  QuestionId question;
  bool (*apply)(CommandLineRequest& request, const OptionArgument& argument);
  unsigned roles;
};

const Landing kLandings[] = {
    {QuestionId::initialLevel, nullptr, kNeededToSimulate | kNeededForExact},
    {QuestionId::targetLevel, nullptr, kNeededToSimulate | kNeededForExact},
    {QuestionId::attemptsPerSet, nullptr, kNeededToSimulate | kNeededForExact},
    {QuestionId::repetitions, nullptr, kNeededToSimulate | kNotWithExact},
    {QuestionId::countCoke, nullptr, kNotWithExact},
    {QuestionId::countEquipment, nullptr, kNotWithExact},
    {QuestionId::budgetCoke,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.coke = {true, a.integer};
       return true;
     },
     0},
    {QuestionId::budgetEquipment,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.equipment = {true, a.integer};
       return true;
     },
     0},
    {QuestionId::cokePrice,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.prices.given = r.cokePriceGiven = true;
       r.prices.prices.coke = a.integer;
       return true;
     },
     0},
    {QuestionId::equipmentPrice,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.prices.given = r.equipmentPriceGiven = true;
       r.prices.prices.piece = a.integer;
       return true;
     },
     0},
    {QuestionId::buy, applyBuy, 0},
    {QuestionId::seed,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.seed = static_cast<uint32_t>(a.integer);
       r.seedGiven = true;
       return true;
     },
     kNotWithExact},
    {QuestionId::format,
     [](CommandLineRequest& r, const OptionArgument& a) {
       static const struct {
         const char* name;
         OutputFormat format;
       } kFormats[] = {{"text", OutputFormat::kText},
                       {"json", OutputFormat::kJson},
                       {"csv", OutputFormat::kCsv}};
       for (const auto& f : kFormats) {
         if (std::strcmp(a.text, f.name) != 0) continue;
         r.format = f.format;
         return true;
       }
       return false;
     },
     0},
    {QuestionId::report,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.report = a.text;
       return *a.text != '\0';
     },
     0},
    {QuestionId::threads,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.threads = static_cast<int>(a.integer);
       return true;
     },
     kKeepsTheDialogue},
    {QuestionId::rules,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.rules = a.text;
       return *a.text != '\0';
     },
     kKeepsTheDialogue},
    {QuestionId::successScale,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.bonus.scale = a.real;
       return a.real > kMinBonusScale;  // the range's low end is no scale
     },
     kKeepsTheDialogue},
    {QuestionId::successAdd,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.bonus.add = a.real;
       return true;
     },
     kKeepsTheDialogue},
};

// The answer into its field of the parameters: a yes/no given as a switch is a yes.
void applyToParameters(const Question& q, CommandLineRequest& r, const OptionArgument& a) {
  if (q.realField) r.parameters.*q.realField = a.real;
  if (q.integerField)
    r.parameters.*q.integerField =
        q.kind == QuestionKind::kYesNo ? 1 : static_cast<int32_t>(a.integer);
}

OptionValue valueOf(const Question& q) {
  if (q.kind == QuestionKind::kYesNo) return OptionValue::kNone;
  switch (numberForm(q.kind)) {
    case NumberForm::kInteger:
      return OptionValue::kInteger;
    case NumberForm::kReal:
      return OptionValue::kReal;
    case NumberForm::kNone:
      break;
  }
  return OptionValue::kWord;
}

// A switch that asks for an action rather than answering a question.
template <CommandLineAction action>
bool setAction(CommandLineRequest& r, const OptionArgument&) {
  r.action = action;
  return true;
}

template <CommandLineAction action>
constexpr OptionRow actionRow(const char* name, unsigned roles) {
  return {name,          OptionValue::kNone, 0,     0,      TextId::empty,
          TextId::empty, setAction<action>,  roles, nullptr};
}

struct Rows {
  OptionRow rows[std::size(kLandings) + 3];
  size_t count;
};

Rows buildRows() {
  Rows r{};
  // The questions in the table's order, which is the help's.
  for (const Question& q : questions()) {
    if (!q.option) continue;
    for (const Landing& l : kLandings) {
      if (l.question != q.id) continue;
      r.rows[r.count++] = {q.option, valueOf(q), q.low,   q.high, q.accepts,
                           q.help,   l.apply,    l.roles, &q};
    }
  }
  // The actions: the usage alone names them.
  r.rows[r.count++] = actionRow<CommandLineAction::kExact>("exact", 0);
  r.rows[r.count++] = actionRow<CommandLineAction::kHelp>("help", kAnswersAtOnce);
  r.rows[r.count++] = actionRow<CommandLineAction::kVersion>("version", kAnswersAtOnce);
  return r;
}

}  // namespace

bool applyOption(const OptionRow& row, CommandLineRequest& request,
                 const OptionArgument& argument) {
  if (row.question) applyToParameters(*row.question, request, argument);
  return row.apply ? row.apply(request, argument) : true;
}

std::span<const OptionRow> commandLineOptions() {
  static const Rows rows = buildRows();
  return {rows.rows, rows.count};
}

}  // namespace enhance
