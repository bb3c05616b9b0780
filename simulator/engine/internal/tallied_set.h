// What the trial loop hands back for one set.
#pragma once

#include <cstdint>

namespace enhance::internal {

struct TalliedSet {
  bool reachedTarget;
  int32_t attempts;
  int32_t coke;    // when the loop counts costs (coke or pieces asked for), else 0
  int32_t pieces;  // likewise, else 1
};

}  // namespace enhance::internal
