#include "simulator/console/console_environment.h"

#include <ctime>

namespace enhance {

uint32_t ClockSeeds::seedForPass() {
  return static_cast<uint32_t>(std::time(nullptr));
}

void ConsoleEnvironment::passStarted(double setsToRun) {
  if (!display_) return;
  startProgress(progress_, *display_, setsToRun, now());
  armEraseOnSignals();
}

bool ConsoleEnvironment::passProgress(double setsDone) {
  if (display_) updateProgress(progress_, setsDone, now());
  return true;
}

void ConsoleEnvironment::passFinished() {
  if (!display_) return;
  finishProgress(progress_);
  disarmEraseOnSignals();
}

double ConsoleEnvironment::now() {
  return steadyClockSeconds();
}

}  // namespace enhance
