// Where a pass's seed comes from when the player names none: the calendar clock in the program,
// a script of seeds in tests and the fuzzers.
#pragma once

#include <cstdint>

namespace enhance {

class SeedSource {
 public:
  virtual ~SeedSource() = default;

  // The seed of the pass about to start; the dialogue asks it before the pass's questions.
  virtual uint32_t seedForPass() = 0;
};

}  // namespace enhance
