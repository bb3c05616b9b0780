// The one-line progress indicator of a long pass: share done, sets done and time left, on a
// terminal's standard error, erased before the report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "simulator/texts/texts.h"

namespace enhance {

// Where progress is shown. main gives standard error when it is a terminal.
struct ProgressDisplay {
  FILE* out;
  TextForm form;
  bool escapes;  // the terminal takes "erase to end of line"; a dumb one is overwritten with spaces
};

// Short passes show nothing; long ones refresh a few times a second.
inline constexpr double kProgressDelaySeconds = 1.0;
inline constexpr double kProgressIntervalSeconds = 0.25;
// The time left comes from the rate over the last few seconds, so that a pause (a stopped job,
// a busy machine) stops counting a few seconds after it ends.
inline constexpr int kRateSamples = 12;

struct ProgressSample {
  double time;
  double setsDone;
};

// One pass's progress, from startProgress to finishProgress.
struct PassProgress {
  const ProgressDisplay* display;
  double totalSets;  // the sets the pass runs: the whole part of the repetitions
  double nextLineTime;
  ProgressSample samples[kRateSamples];  // a ring: the oldest is overwritten
  int sampleCount;
  int shownColumns;  // of the line on screen; 0 when none is shown
};

// Times are seconds on a clock that never goes back.
void startProgress(PassProgress& progress, const ProgressDisplay& display, double setsToRun,
                   double now);
// Shows the line when it is due at time `now`.
void updateProgress(PassProgress& progress, double setsDone, double now);
// Erases the line, if one was shown.
void finishProgress(PassProgress& progress);

// While armed, SIGINT, SIGTERM and SIGHUP first erase the line on screen (if any), then end the
// program as they would have. main arms them around a pass that shows progress.
void armEraseOnSignals();
void disarmEraseOnSignals();

// Time left as "m:ss" below an hour, "h:mm:ss" above, rounded to the second.
void formatTimeLeft(double seconds, char* buffer, size_t size);

// Cuts `line` (NUL-terminated, in `encoding`) at a character boundary so that it takes at most
// `columns` terminal columns (CJK characters take two); returns the columns it takes.
int fitToColumns(char* line, TextEncoding encoding, int columns);

// The width of the terminal behind `stream`, read afresh each time so that a resized window is
// followed; 0 when unknown.
int terminalColumns(FILE* stream);

double steadyClockSeconds();

}  // namespace enhance
