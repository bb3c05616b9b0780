#include "simulator/analysis/exact_report.h"

#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"

namespace enhance {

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

}  // namespace enhance
