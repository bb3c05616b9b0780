#include "simulator/questions/level_price.h"

#include <cstring>
#include <string>

#include "simulator/questions/number_grammar.h"
#include "simulator/questions/question.h"
#include "simulator/rules/machine.h"

namespace enhance {

bool readLevelPrice(const char* text, int32_t& level, int64_t& price) {
  const char* equals = std::strchr(text, '=');
  if (!equals) return false;
  const std::string levelText(text, static_cast<size_t>(equals - text));
  const Question& q = question(QuestionId::buy);
  int64_t l = 0, p = 0;
  if (!readWholeInteger(levelText.c_str(), l) || l < 0 || l >= kMaxMachineTop) return false;
  if (!readWholeInteger(equals + 1, p) || !withinBounds(q.bounds, static_cast<double>(p))) return false;
  level = static_cast<int32_t>(l);
  price = p;
  return true;
}

bool buyFitsTarget(int32_t level, int64_t price, int32_t target, bool equipmentPriceGiven,
                   int64_t equipmentPrice) {
  if (level >= target) return false;
  return level != 0 || !equipmentPriceGiven || price == equipmentPrice;
}

}  // namespace enhance
