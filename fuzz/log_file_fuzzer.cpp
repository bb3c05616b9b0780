// libFuzzer target: the input as a player's log on the built-in machine, which has levels of
// every kind (sure, losing, the top that never succeeds). A log that reads must count only
// attempts the machine can give, and its figures must be chances; one that does not, one line
// naming the file and the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "simulator/analysis/log_fit.h"
#include "simulator/log_file/player_log.h"
#include "simulator/rules/machine.h"

namespace {

using namespace enhance;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "log file fuzzer: %s\n", what);
  std::abort();
}

bool isChance(double value) {
  return value >= 0.0 && value <= 1.0;
}

void checkCounts(const LogCounts& counts, size_t size) {
  const Machine& machine = kDesignMachine;
  int64_t all = 0;
  for (int32_t i = 0; i < counts.groupCount; ++i) {
    const LogGroup& group = counts.groups[i];
    const int64_t n = group.attempts;
    const int64_t s = group.successes;
    require(n >= 1 && s >= 0 && s <= n, "more successes than attempts");
    require(group.level >= 0 && group.level <= machine.top, "an attempt above the top");
    // The built-in machine has no counters: one group a level, at its chance, in order.
    require(i == 0 || counts.groups[i - 1].level < group.level, "groups out of order");
    const double chance = machine.levels[group.level].successChance;
    require(group.chance == chance, "a chance the machine does not have");
    if (chance <= 0.0) require(s == 0, "a success where none can be");
    if (chance >= 1.0) require(s == n, "a failure where none can be");
    all += n;
  }
  // An attempt's line takes nine bytes at least ("8,failure"): no more than the input holds.
  require(all >= 1 && static_cast<size_t>(all) * 9 <= size, "attempts the input cannot hold");
}

void checkFit(const LogFit& fit) {
  require(fit.given && fit.levelCount >= 1, "a log read has no level");
  for (int32_t i = 0; i < fit.levelCount; ++i) {
    const LevelFit& l = fit.levels[i];
    require(isChance(l.pValue), "a level's p-value is no chance");
    require(isChance(l.low) && isChance(l.high) && l.low <= l.high, "a bad interval");
  }
  if (fit.df == 0) {
    require(std::isnan(fit.g) && std::isnan(fit.pValue), "figures for no degree of freedom");
    return;
  }
  require(fit.g >= 0.0 && isChance(fit.pValue), "a bad G-test");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogCounts counts{};
  std::string message;
  const LogStatus status = readLogText(reinterpret_cast<const char*>(data), size, "fuzz.csv",
                                       kDesignMachine, TextEncoding::Utf8, counts, message);
  if (status == LogStatus::Read) {
    require(counts.given, "a log read is not marked given");
    checkCounts(counts, size);
    checkFit(logFit(counts));
    return 0;
  }
  require(status == LogStatus::Refused, "text in memory could not be read");
  require(!counts.given, "a refused log left counts");
  require(!message.empty() && message.find('\n') == message.size() - 1,
          "a refusal is not one line");
  require(message.rfind("enhance-sim: fuzz.csv:", 0) == 0,
          "a refusal does not name the file and line");
  return 0;
}
