#include "simulator/console/progress.h"

#include <cmath>

#include "simulator/platform/platform.h"

namespace enhance {
namespace {

// How to take a line of `columns` off the screen: erase to the end of the line, or, on a
// terminal without escapes, overwrite it with spaces.
size_t eraseSequence(const ProgressDisplay& display, int columns, char* out, size_t size) {
  if (display.escapes) return static_cast<size_t>(std::snprintf(out, size, "\r\033[K"));
  size_t n = 0;
  out[n++] = '\r';
  for (int i = 0; i < columns && n + 2 < size; ++i) out[n++] = ' ';
  out[n++] = '\r';
  out[n] = '\0';
  return n;
}

// Only ever grows the erase while a line is shown (its bytes beyond the current length first,
// then the length), so that a handler running in between still erases what is on screen.
void setSignalErase(const ProgressDisplay& display, int columns) {
  if (columns == 0) {
    platform::setInterruptErase(display.out, nullptr, 0);
    return;
  }
  char bytes[320];
  const size_t length = eraseSequence(display, columns, bytes, sizeof bytes);
  platform::setInterruptErase(display.out, bytes, length);
}

// Sets per second over the last few seconds of samples (since the start, early on).
double recentRate(const PassProgress& p, double setsDone, double now) {
  const int oldest = p.sampleCount < kRateSamples ? 0 : p.sampleCount % kRateSamples;
  const ProgressSample& from = p.samples[oldest];
  const double seconds = now - from.time;
  return seconds > 0.0 ? (setsDone - from.setsDone) / seconds : 0.0;
}

void addSample(PassProgress& p, double setsDone, double now) {
  p.samples[p.sampleCount % kRateSamples] = {now, setsDone};
  ++p.sampleCount;
}

// Back to the line's start, the line cut to the terminal's width, then clear what a longer
// earlier line left behind.
void showLine(PassProgress& p, double setsDone, double now) {
  const ProgressDisplay& display = *p.display;
  const double rate = recentRate(p, setsDone, now);
  addSample(p, setsDone, now);
  char timeLeft[32];
  formatTimeLeft(rate > 0.0 ? (p.totalSets - setsDone) / rate : 0.0, timeLeft, sizeof timeLeft);
  // Rounded down, so that 100.0% means done.
  const double percent = std::floor(setsDone / p.totalSets * 1000.0) / 10.0;
  char line[256];
  std::snprintf(line, sizeof line, text(TextId::progressLine, display.form), percent, setsDone,
                p.totalSets, timeLeft);
  // One column short of the width: a line that fills the last column wraps on some terminals.
  const int width = terminalColumns(display.out);
  const int columns = fitToColumns(line, display.form.encoding, width > 0 ? width - 1 : 0);
  // The signal handler's erase covers the new line before it is drawn: a signal may come at
  // any point of the write.
  const int extent = columns > p.shownColumns ? columns : p.shownColumns;
  setSignalErase(display, extent > 0 ? extent : 1);
  if (display.escapes) {
    platform::printFormatted(display.out, "\r%s\033[K", line);
  } else {
    platform::printFormatted(display.out, "\r%s", line);
    for (int i = columns; i < p.shownColumns; ++i) std::fputc(' ', display.out);
  }
  std::fflush(display.out);
  // What is on screen: the line, and on a dumb terminal also the spaces over a longer one.
  p.shownColumns = display.escapes ? columns : extent;
  if (p.shownColumns == 0) p.shownColumns = 1;  // an empty line still counts as shown
}

// Bytes and columns of the character at `p`.
int characterAt(const unsigned char* p, TextEncoding encoding, int& columns) {
  if (encoding == TextEncoding::Cp932) {
    const bool lead = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
    columns = lead ? 2 : 1;  // single bytes: ASCII and half-width katakana
    return lead && p[1] ? 2 : 1;
  }
  int bytes = 1;
  uint32_t code = *p;
  if (*p >= 0xF0) {
    bytes = 4;
    code = *p & 0x07;
  } else if (*p >= 0xE0) {
    bytes = 3;
    code = *p & 0x0F;
  } else if (*p >= 0xC0) {
    bytes = 2;
    code = *p & 0x1F;
  }
  for (int i = 1; i < bytes; ++i) {
    if ((p[i] & 0xC0) != 0x80) return i;  // broken: take what is there
    code = (code << 6) | (p[i] & 0x3F);
  }
  // Wide: the CJK blocks, Hangul, full-width forms. Half-width katakana (U+FF61..) are narrow.
  const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                    (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                    (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                    (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
  columns = wide ? 2 : 1;
  return bytes;
}

}  // namespace

void startProgress(PassProgress& p, const ProgressDisplay& display, double setsToRun, double now) {
  p.display = &display;
  p.totalSets = setsToRun;
  p.nextLineTime = now + kProgressDelaySeconds;
  p.sampleCount = 0;
  addSample(p, 0.0, now);
  p.shownColumns = 0;
}

void updateProgress(PassProgress& p, double setsDone, double now) {
  if (now < p.nextLineTime) return;
  showLine(p, setsDone, now);
  p.nextLineTime = now + kProgressIntervalSeconds;
}

void finishProgress(PassProgress& p) {
  if (p.shownColumns == 0) return;
  setSignalErase(*p.display, 0);
  char erase[320];
  eraseSequence(*p.display, p.shownColumns, erase, sizeof erase);
  std::fputs(erase, p.display->out);
  std::fflush(p.display->out);
  p.shownColumns = 0;
}

void armEraseOnSignals() {
  platform::armInterruptErase();
}

void disarmEraseOnSignals() {
  platform::disarmInterruptErase();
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

int fitToColumns(char* line, TextEncoding encoding, int columns) {
  int used = 0;
  unsigned char* p = reinterpret_cast<unsigned char*>(line);
  while (*p) {
    int width = 1;
    const int bytes = characterAt(p, encoding, width);
    if (columns > 0 && used + width > columns) {
      *p = '\0';
      break;
    }
    used += width;
    p += bytes;
  }
  return used;
}

int terminalColumns(FILE* stream) {
  return platform::terminalColumns(stream);
}

double steadyClockSeconds() {
  return platform::steadySeconds();
}

}  // namespace enhance
