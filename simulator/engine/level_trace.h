// The levels one set went through, which the tallies read its costs from.
#pragma once

#include <cstdint>

#include "simulator/rules/simulation_parameters.h"

namespace enhance {

inline constexpr int32_t kTraceCapacity = 32767;

static_assert(kTraceCapacity > kMaxAttemptsPerSet, "a trace holds the start and every attempt");

// Entry 0 is the start level; entry k the level after attempt k.
struct LevelTrace {
  int32_t levels[kTraceCapacity];
};

}  // namespace enhance
