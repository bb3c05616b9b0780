#include "simulator/questions/answers.h"

#include "simulator/questions/level_price.h"
#include "simulator/rules/attempt_outcomes.h"

namespace enhance {

Answers noAnswers() {
  Answers a{};
  a.format = OutputFormat::kText;
  a.language = Language::Japanese;
  a.prices = noPricesAsked();
  a.bonus = kNoBonus;
  a.protectFrom = kNoProtection;
  return a;
}

void playAsAnswered(MachineInUse& m, const Answers& a) {
  if (a.protectFrom == kNoProtection) return;
  m.machine = protectedFrom(m.machine, a.protectFrom);
  m.protectFrom = a.protectFrom;
}

ExactReport exactReportFor(const Machine& machine, const Answers& a) {
  ExactReport exact =
      exactReport(machine, a.parameters, a.coke, a.equipment, a.prices, a.spent);
  exact.log = logFit(a.logCounts);
  return exact;
}

const char* buysFitTheTarget(Answers& a) {
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    const char* given = a.buyText[level];
    if (!given) continue;
    const int64_t price = a.prices.prices.pieceAt[level];
    if (!buyFitsTarget(level, price, a.parameters.targetLevel, a.equipmentPriceGiven,
                       a.prices.prices.piece))
      return given;
    // A +0 piece is a new piece: its price is the new piece's.
    if (level == 0) a.prices.prices.piece = price;
  }
  return nullptr;
}

}  // namespace enhance
