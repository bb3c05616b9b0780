#include "simulator/log_file/player_log.h"

#include "simulator/rules/attempt_outcomes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "simulator/platform/platform.h"
#include "simulator/questions/number_grammar.h"
#include "simulator/texts/formatted_text.h"

namespace enhance {
namespace {

// What a message quotes of the file: printable ASCII, the rest '?', cut short.
std::string printable(std::string_view bytes) {
  std::string result;
  for (const char c : bytes.substr(0, 40)) result += (c >= ' ' && c <= '~') ? c : '?';
  return result;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

enum class Result { kSuccess, kFailure, kDestroyed, kNone };

Result resultNamed(std::string_view word) {
  if (word == "success") return Result::kSuccess;
  if (word == "failure") return Result::kFailure;
  if (word == "destroyed") return Result::kDestroyed;
  return Result::kNone;
}

// The log as its bytes come, a line at a time: at most one line is held, whatever the input.
struct LogReading {
  const char* name;
  const Machine& machine;
  TextForm form;
  std::string& message;
  LogCounts counts{};
  // One byte over the limit, for a '\r' before the '\n'.
  char line[kMaxLogLineBytes + 1] = {};
  size_t length = 0;
  long long number = 1;  // of the line being gathered
  bool headerSeen = false;
  int64_t attempts = 0;
  // Where the piece of the last attempt stands after it, with its counters: the next line at that
  // level goes on with the same piece, any other starts a new one with no counts.
  bool pieceGoesOn = false;
  int32_t nextLevel = 0;
  AttemptCounters nextCounters{};

  // Always false, for `return refuse(...)`. The file's name and the line lead each message.
  bool refuse(TextId id) {
    message = formattedText(form, id, name, number);
    return false;
  }
  bool refuse(TextId id, int value) {
    message = formattedText(form, id, name, number, value);
    return false;
  }
  bool refuse(TextId id, const std::string& quoted) {
    message = formattedText(form, id, name, number, quoted.c_str());
    return false;
  }
  bool refuse(TextId id, const std::string& quoted, int value) {
    message = formattedText(form, id, name, number, quoted.c_str(), value);
    return false;
  }
  bool refuse(TextId id, int value, const char* word) {
    message = formattedText(form, id, name, number, value, word);
    return false;
  }

  bool takeLine(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > kMaxLogLineBytes)
      return refuse(TextId::logLineTooLong, static_cast<int>(kMaxLogLineBytes));
    // A spreadsheet's UTF-8 byte order mark.
    if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::string_view bare = trimmed(text);
    if (bare.empty() || bare.front() == '#') return true;
    const size_t comma = bare.find(',');
    const bool twoFields =
        comma != std::string_view::npos && bare.find(',', comma + 1) == std::string_view::npos;
    const std::string_view first = twoFields ? trimmed(bare.substr(0, comma)) : bare;
    const std::string_view second = twoFields ? trimmed(bare.substr(comma + 1)) : "";
    if (!headerSeen) {
      if (first != "level" || second != "result") return refuse(TextId::logNoHeader);
      headerSeen = true;
      return true;
    }
    if (!twoFields) return refuse(TextId::logNotTwoFields);
    // The grammar reads a C string: a NUL inside the field would cut it short.
    const std::string levelText(first);
    int64_t level = -1;
    if (levelText.find('\0') != std::string::npos || !readWholeInteger(levelText.c_str(), level) ||
        level < 0 || level > machine.top)
      return refuse(TextId::logBadLevel, printable(first), static_cast<int>(machine.top));
    const Result result = resultNamed(second);
    if (result == Result::kNone) return refuse(TextId::logBadResult, printable(second));
    const auto at = static_cast<int32_t>(level);
    const int shown = static_cast<int>(level);
    const AttemptCounters counters =
        pieceGoesOn && at == nextLevel ? nextCounters : AttemptCounters{};
    const AttemptOutcomes o = attemptOutcomes(machine, at, counters);
    // What the attempt can give: a destroy chance allows both words beside a success, failures
    // that all destroy only "destroyed", a sure success (pity, chance time) only "success".
    const AttemptOutcome* success = nullptr;
    const AttemptOutcome* destroyed = nullptr;
    const AttemptOutcome* kept = nullptr;
    for (int32_t i = 0; i < o.count; ++i) {
      const AttemptOutcome& outcome = o.outcomes[i];
      if (outcome.kind == Outcome::kSuccess)
        success = &outcome;
      else
        (outcome.losesPiece ? destroyed : kept) = &outcome;
    }
    if (result == Result::kSuccess && !success) return refuse(TextId::logNeverSucceeds, shown);
    if (result != Result::kSuccess && !destroyed && !kept)
      return refuse(TextId::logNeverFails, shown,
                    result == Result::kFailure ? "failure" : "destroyed");
    if (result == Result::kDestroyed && !destroyed)
      return refuse(TextId::logNeverDestroyed, shown);
    if (result == Result::kFailure && !kept) return refuse(TextId::logAlwaysDestroyed, shown);
    const double chance = success ? success->rounded : 0.0;
    if (!countLogAttempt(counts, at, chance, result == Result::kSuccess))
      return refuse(TextId::logTooManyChances, static_cast<int>(kMaxLogGroups));
    const AttemptOutcome& taken =
        result == Result::kSuccess ? *success : result == Result::kDestroyed ? *destroyed : *kept;
    pieceGoesOn = true;
    nextLevel = taken.to;
    nextCounters = taken.after;
    ++attempts;
    return true;
  }

  // false once the log is refused: the rest is not read.
  bool feed(const char* bytes, size_t size) {
    while (size > 0) {
      const auto* end = static_cast<const char*>(std::memchr(bytes, '\n', size));
      const size_t part = end ? static_cast<size_t>(end - bytes) : size;
      if (length + part > sizeof line)
        return refuse(TextId::logLineTooLong, static_cast<int>(kMaxLogLineBytes));
      std::memcpy(line + length, bytes, part);
      length += part;
      if (!end) return true;
      if (!takeLine({line, length})) return false;
      length = 0;
      ++number;
      bytes = end + 1;
      size -= part + 1;
    }
    return true;
  }

  bool finish() {
    if (length > 0) {
      if (!takeLine({line, length})) return false;
    } else if (number > 1) {
      --number;  // the messages below name the last line
    }
    if (!headerSeen) return refuse(TextId::logNoHeader);
    if (attempts == 0) return refuse(TextId::logEmpty);
    counts.given = true;
    return true;
  }
};

}  // namespace

LogStatus readLogText(const char* text, size_t size, const char* fileName, const Machine& machine,
                      TextForm form, LogCounts& out, std::string& message) {
  LogReading reading{fileName, machine, form, message};
  if (!reading.feed(text, size) || !reading.finish()) return LogStatus::Refused;
  out = reading.counts;
  return LogStatus::Read;
}

LogStatus readLogFile(const char* path, const Machine& machine, TextForm form,
                      LogCounts& out, std::string& message) {
  if (platform::isDirectory(path)) {
    message = formattedText(form, TextId::logIsDirectory, path);
    return LogStatus::CannotRead;
  }
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    message = formattedText(form, TextId::logCannotRead, path, std::strerror(errno));
    return LogStatus::CannotRead;
  }
  LogReading reading{path, machine, form, message};
  char buffer[16384];
  bool going = true;
  size_t got;
  while (going && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    going = reading.feed(buffer, got);
  const int error = going && std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(file);
  if (!going) return LogStatus::Refused;
  if (error != 0) {
    message = formattedText(form, TextId::logCannotRead, path, std::strerror(error));
    return LogStatus::CannotRead;
  }
  if (!reading.finish()) return LogStatus::Refused;
  out = reading.counts;
  return LogStatus::Read;
}

}  // namespace enhance
