// A machine read from a rules file (TOML): its name, shown in the report, and its levels.
//
//   name = "..."
//   [[level]]          # +0, then +1, ... in order; the last one is the top (success = 0)
//   success = 1.0      # the double nearest the decimal written; an integer is taken too
//   coke = 1           # integer 0..1000000
//   fail_to = 0        # integer 0..the level
//   destroy = false    # true: a failure here loses the piece; the next one starts at fail_to
//                      # or a number 0 <= d < 1: that chance of each attempt destroys the piece
//                      # (success + d <= 1); the other failures keep it and go to fail_to
//   protected_fail_to = 2  # optional: protection is possible here; a protected attempt never
//                          # destroys, and every failure goes to this level (0..the level)
//
//   replacement_level = 0  # optional: where a piece destroyed by a destroy chance is replaced
//   [protection]           # optional: per = "attempt" (default) or "failure": one item for
//   per = "attempt"        # each protected attempt, or for each protected attempt that fails
//
// Every key without "optional" is required and no other is taken. A file that breaks a rule is refused with one
// line naming the file, the line and the key, in the program's texts.
#pragma once

#include <cstddef>
#include <string>

#include "simulator/rules/machine.h"
#include "simulator/texts/texts.h"

namespace enhance {

// The largest rules file taken: far above any real machine's (some 8 KB for 30 levels, commented),
// far below what would hold up the reader. A device, a pipe or a larger file is read only this
// far.
inline constexpr size_t kRulesFileCap = size_t{1} << 20;  // 1 MiB

struct NamedMachine {
  std::string name;  // UTF-8, as written
  Machine machine;
};

enum class RulesFileStatus {
  Read,
  CannotRead,  // no such file, no permission, a directory, a failed read
  Refused,     // read, but not a valid rules file
};

// `message` gets the one line (ending in "\n") that tells why, in `form`, when the status is
// not Read; `out` is left alone then. The path and anything quoted from the file are written as
// given (anything outside printable ASCII quoted from the file becomes '?').
RulesFileStatus readRulesFile(const char* path, TextForm form, NamedMachine& out,
                              std::string& message);
// The same for text already in memory (the page's pasted or chosen file); `fileName` names it in
// the message. Text above kRulesFileCap is refused unread.
RulesFileStatus readRulesText(const char* text, size_t size, const char* fileName,
                              TextForm form, NamedMachine& out, std::string& message);

}  // namespace enhance
