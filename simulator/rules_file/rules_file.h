// A machine read from a rules file (TOML): its name, shown in the report, and its levels.
//
//   name = "..."
//   chance_time_after = 2  # optional: after 2 drops in a row the next attempt surely succeeds
//   replacement_level = 0  # optional: where a piece destroyed by a destroy chance is replaced
//   [protection]           # optional: per = "attempt" (default) or "failure"
//   [[level]]              # +0, then +1, ... in order; the last one is the top (success = 0)
//   success = 1.0          # the double nearest the decimal written; an integer is taken too
//   coke = 1               # integer 0..1000000
//   fail_to = 0            # integer 0..the level
//   destroy = false        # true, false, or a chance 0 <= d < 1 of each attempt
//   protected_fail_to = 2  # optional: protection is possible here
//   success_step = 0.03    # optional: each failure that stays here adds this to the chance,
//   success_max = 0.6      #   up to this (default 1 - d)
//   pity = 6               # optional: after 6 failures that stay here, a sure success
//
// docs/rules-file.md says what each key means, its default and its range. A file that breaks a
// rule, or whose counters need more than kMaxMachineStates states, is refused with one line
// naming the file, the line and the key, in the program's texts.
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
