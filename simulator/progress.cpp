#include "simulator/progress.h"

#include <chrono>
#include <cmath>

namespace enhance {
namespace {

// Back to the line's start, the line, then clear what a longer earlier line left behind.
void showLine(PassProgress& p, double setsDone, double now) {
  const double elapsed = now - p.startTime;
  const double setsLeft = p.totalSets - setsDone;
  char timeLeft[32];
  formatTimeLeft(setsDone > 0.0 ? elapsed * setsLeft / setsDone : 0.0, timeLeft, sizeof timeLeft);
  // Rounded down, so that 100.0% means done.
  const double percent = std::floor(setsDone / p.totalSets * 1000.0) / 10.0;
  char line[256];
  std::snprintf(line, sizeof line, text(TextId::progressLine, p.display->encoding), percent,
                setsDone, p.totalSets, timeLeft);
  std::fprintf(p.display->out, "\r%s\033[K", line);
  std::fflush(p.display->out);
  p.lineShown = true;
}

}  // namespace

void startProgress(PassProgress& p, const ProgressDisplay& display, double setsToRun, double now) {
  p.display = &display;
  p.totalSets = setsToRun;
  p.startTime = now;
  p.nextLineTime = now + kProgressDelaySeconds;
  p.lineShown = false;
}

void updateProgress(PassProgress& p, double setsDone, double now) {
  if (now < p.nextLineTime) return;
  showLine(p, setsDone, now);
  p.nextLineTime = now + kProgressIntervalSeconds;
}

void finishProgress(PassProgress& p) {
  if (!p.lineShown) return;
  std::fputs("\r\033[K", p.display->out);
  std::fflush(p.display->out);
  p.lineShown = false;
}

void formatTimeLeft(double seconds, char* buffer, size_t size) {
  const double total = std::round(seconds);
  const double hours = std::floor(total / 3600.0);
  const int minutes = static_cast<int>(std::fmod(std::floor(total / 60.0), 60.0));
  const int secs = static_cast<int>(std::fmod(total, 60.0));
  if (hours >= 1.0)
    std::snprintf(buffer, size, "%.0f:%02d:%02d", hours, minutes, secs);
  else
    std::snprintf(buffer, size, "%d:%02d", minutes, secs);
}

double steadyClockSeconds() {
  using std::chrono::duration;
  using std::chrono::steady_clock;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace enhance
