// A player's log of attempts (CSV), read as a stream and counted against a machine by level and
// the chance in force (on a machine with counters, the counters carried from line to line while
// the lines follow one piece):
//
//   level,result       # the header, the first line that is neither blank nor a comment
//   8,success          # the level the attempt was made at, a whole number (number_grammar.h)
//   8,failure          # and success, failure (the piece kept) or destroyed (the piece lost)
//   # a comment        # blank lines and lines starting with '#' are passed over
//
// A log that breaks a rule, or holds a result the machine cannot give at that level, is refused
// with one line naming the file and the line, in the program's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "simulator/analysis/log_fit.h"
#include "simulator/rules/machine.h"
#include "simulator/texts/texts.h"

namespace enhance {

// A line longer than this (its line end not counted) is refused: no log needs one, and reading
// stays within a fixed buffer whatever the file holds (/dev/zero, a pipe).
inline constexpr size_t kMaxLogLineBytes = 1024;

enum class LogStatus {
  Read,
  CannotRead,  // no such file, no permission, a directory, a failed read
  Refused,     // read, but not a log of this machine
};

// `message` gets the one line (ending in "\n") that tells why, in `form`, when the status is
// not Read; `out` is left alone then. The path is written as given; anything quoted from the file
// outside printable ASCII becomes '?'.
LogStatus readLogFile(const char* path, const Machine& machine, TextForm form,
                      LogCounts& out, std::string& message);
// The same for text already in memory; `fileName` names it in the message.
LogStatus readLogText(const char* text, size_t size, const char* fileName, const Machine& machine,
                      TextForm form, LogCounts& out, std::string& message);

}  // namespace enhance
