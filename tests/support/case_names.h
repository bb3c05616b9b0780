// The name a table case on a machine goes by in failure messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace enhance::testing {

inline std::string describe(const char* machine, int32_t start, int32_t target) {
  char text[80];
  std::snprintf(text, sizeof text, "%s +%d to +%d", machine, start, target);
  return text;
}

}  // namespace enhance::testing
