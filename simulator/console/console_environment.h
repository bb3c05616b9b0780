// The program's own pass environment, a progress line on a terminal during long passes; and its
// seeds, the calendar clock's seconds.
#pragma once

#include <cstdint>

#include "simulator/console/progress.h"
#include "simulator/engine/pass_environment.h"
#include "simulator/pass/seed_source.h"

namespace enhance {

class ConsoleEnvironment : public PassEnvironment {
 public:
  // `display`: where the progress line goes; null for nowhere.
  explicit ConsoleEnvironment(const ProgressDisplay* display) : display_(display) {}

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

class ClockSeeds : public SeedSource {
 public:
  // Seconds since 1970-01-01 UTC, modulo 2^32.
  uint32_t seedForPass() override;
};

}  // namespace enhance
