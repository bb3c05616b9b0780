// What the rows' answers may be, and how a text becomes one.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "simulator/questions/number_grammar.h"
#include "simulator/questions/question.h"
#include "simulator/texts/formatted_text.h"

namespace enhance {
namespace {

// A bound as the texts write it: whole numbers without a point.
std::string boundText(double bound) {
  char written[32];
  if (bound == std::floor(bound) && std::fabs(bound) < 9.3e18)
    std::snprintf(written, sizeof written, "%lld", static_cast<long long>(bound));
  else
    std::snprintf(written, sizeof written, "%.17g", bound);
  return written;
}

std::string rangeText(const Question& q, const Bounds& b, TextForm form) {
  const bool real = numberForm(q.kind) == NumberForm::kReal;
  const std::string low = boundText(b.low), high = boundText(b.high);
  if (b.lowExcluded)
    return formattedText(form, TextId::acceptsRealAboveLow, low.c_str(), high.c_str(),
                         low.c_str());
  return formattedText(form, real ? TextId::acceptsReal : TextId::acceptsWhole, low.c_str(),
                       high.c_str());
}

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
    case QuestionKind::kLogPath:
      return NumberForm::kNone;
  }
  return NumberForm::kNone;
}

const char* keyLeaf(const Question& q) {
  if (!q.key) return nullptr;
  const char* dot = std::strrchr(q.key, '.');
  return dot ? dot + 1 : q.key;
}

Bounds boundsOnMachine(const Question& q, const Machine& machine) {
  Bounds b = q.bounds;
  if (q.kind == QuestionKind::kLevel) b.high += machine.top - kTopLevel;
  return b;
}

bool withinBounds(const Bounds& b, double value) {
  // Written so that NaN fails.
  const bool aboveLow = b.lowExcluded ? value > b.low : value >= b.low;
  return aboveLow && value <= b.high;
}

std::string acceptsOnMachine(const Question& q, const Machine& machine, TextForm form) {
  // A piece for sale: the price's range, and the option whose price a new piece's must be.
  if (q.kind == QuestionKind::kLevelPrice)
    return formattedText(form, q.words, rangeText(q, q.bounds, form).c_str(),
                         question(QuestionId::equipmentPrice).option);
  if (q.words != TextId::empty) return text(q.words, form);
  return rangeText(q, boundsOnMachine(q, machine), form);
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
  // The machine's range alone: a level above the built-in top is taken on a taller machine.
  if (!withinBounds(boundsOnMachine(q, machine), read)) return false;
  value = read;
  return true;
}

bool landAnswer(const Question& q, const Machine& machine, const char* text, Answers& answers) {
  AnswerValue value{text, 0, 0.0};
  if (q.kind == QuestionKind::kYesNo && !q.valueName) {
    value.integer = 1;
    value.real = 1.0;
    return q.land(answers, value);
  }
  if (numberForm(q.kind) != NumberForm::kNone) {
    double read = 0.0;
    if (!readAnswerOnMachine(q, machine, text, read)) return false;
    value.real = read;
    // Every whole answer's bounds lie within ±2^53: exact in a double.
    value.integer = static_cast<int64_t>(read);
  }
  return q.land(answers, value);
}

}  // namespace enhance
