// The program's own pass environment: each pass seeded with the calendar clock's seconds, and
// a progress line on a terminal during long passes.
#pragma once

#include <cstdint>

#include "simulator/console/progress.h"
#include "simulator/engine/pass_environment.h"

namespace enhance {

class ConsoleEnvironment : public PassEnvironment {
 public:
  // `display`: where the progress line goes; null for nowhere.
  explicit ConsoleEnvironment(const ProgressDisplay* display) : display_(display) {}

  // Seconds since 1970-01-01 UTC, modulo 2^32.
  uint32_t seedForPass() override;
  void passStarted(double setsToRun) override;
  bool passProgress(double setsDone) override;
  void passFinished() override;

 protected:
  // Seconds on a clock that never goes back.
  virtual double now();

 private:
  const ProgressDisplay* display_;
  PassProgress progress_{};
};

}  // namespace enhance
