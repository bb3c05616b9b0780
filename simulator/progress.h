// The one-line progress indicator of a long pass: share done, sets done and time left, on a
// terminal's standard error, erased before the report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "simulator/texts.h"

namespace enhance {

// Where progress is shown. main gives standard error when it is a terminal.
struct ProgressDisplay {
  FILE* out;
  TextEncoding encoding;
};

// Short passes show nothing; long ones refresh a few times a second.
inline constexpr double kProgressDelaySeconds = 1.0;
inline constexpr double kProgressIntervalSeconds = 0.25;

// One pass's progress, from startProgress to finishProgress.
struct PassProgress {
  const ProgressDisplay* display;
  double totalSets;  // the sets the pass runs: the whole part of the repetitions
  double startTime;
  double nextLineTime;
  bool lineShown;
};

// Times are seconds on a clock that never goes back.
void startProgress(PassProgress& progress, const ProgressDisplay& display, double setsToRun,
                   double now);
// Shows the line when it is due at time `now`.
void updateProgress(PassProgress& progress, double setsDone, double now);
// Erases the line, if one was shown.
void finishProgress(PassProgress& progress);

// Time left as "m:ss" below an hour, "h:mm:ss" above, rounded to the second.
void formatTimeLeft(double seconds, char* buffer, size_t size);

double steadyClockSeconds();

}  // namespace enhance
