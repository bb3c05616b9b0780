#include "simulator/report/result_heading.h"

namespace enhance {

void printResultHeading(TextOutput& out, const SimulationParameters& p, const PassResults& r) {
  out.print(TextId::resultHeading);
  out.print(TextId::resultSetDescription, p.initialLevel, p.targetLevel, p.attemptsPerSet);
  out.print(TextId::resultCounts, p.repetitions, r.successfulSets);
  out.print(TextId::resultRate, r.successfulSets / p.repetitions * 100.0);
}

}  // namespace enhance
