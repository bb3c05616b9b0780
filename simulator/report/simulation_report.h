// A pass as the reports read it: its results and the seed that repeats it.
#pragma once

#include <cstdint>

#include "simulator/engine/engine.h"

namespace enhance {

struct SimulationReport {
  uint32_t seed;
  const PassResults& results;
};

}  // namespace enhance
