// Exact figures of one set: start level, target, at most N attempts. What the simulation
// estimates, computed from the machine's rules by propagating the chain's distribution attempt by
// attempt.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

// Coke and pieces are those of the successful sets only, as the simulation's tallies count
// them; NaN when no set can succeed.
struct ExactFigures {
  double successProbability;
  double expectedAttempts;  // per set, successful or not
  double cokeMean;
  double cokeSd;
  double equipmentMean;
  double equipmentSd;
};

// start 0..top-1, target 1..top, attempts >= 0. The time grows with `attempts` (about a
// microsecond per 4 attempts at most for the design's machine).
ExactFigures exactFigures(const Machine& machine, int32_t start, int32_t target, int32_t attempts);

}  // namespace enhance
