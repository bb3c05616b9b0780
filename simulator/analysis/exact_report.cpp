#include "simulator/analysis/exact_report.h"

#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"

namespace enhance {

ExactReport exactReport(const Machine& machine, const SimulationParameters& p, const Budget& coke,
                        const Budget& equipment) {
  const int32_t start = p.initialLevel;
  const int32_t target = p.targetLevel;
  ExactReport exact{exactFigures(machine, start, target, p.attemptsPerSet),
                    attemptsForChances(machine, start, target),
                    cokeBudgetsForChances(machine, start, target),
                    untilReached(machine, start, target),
                    coke,
                    equipment,
                    0.0,
                    0.0};
  if (coke.given) exact.chanceWithinCoke = chanceWithinCoke(machine, start, target, coke.amount);
  if (equipment.given)
    exact.chanceWithinEquipment = chanceWithinEquipment(machine, start, target, equipment.amount);
  return exact;
}

}  // namespace enhance
