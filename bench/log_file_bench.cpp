// A player's log of a million attempts: read from a file line by line, and its figures (each
// level's exact test and interval, the G-test) once counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "simulator/analysis/log_fit.h"
#include "simulator/log_file/player_log.h"

namespace enhance {
namespace {

constexpr int kAttempts = 1000000;

// +3..+11 in turn, a success every other attempt where the level allows a failure at all.
const std::string& millionLog() {
  static const std::string path = [] {
    const std::string name =
        (std::filesystem::temp_directory_path() / "enhance_bench_million_log.csv").string();
    std::ofstream out(name, std::ios::binary);
    out << "level,result\n";
    for (int i = 0; i < kAttempts; ++i) {
      const int level = 3 + i % 9;
      const bool success = (i / 9) % 2 == 0;
      out << level << (success ? ",success\n" : level >= 10 ? ",destroyed\n" : ",failure\n");
    }
    return name;
  }();
  return path;
}

void readMillionLineLog(benchmark::State& state) {
  const std::string& path = millionLog();
  for (auto _ : state) {
    LogCounts counts{};
    std::string message;
    const LogStatus status =
        readLogFile(path.c_str(), kDesignMachine, TextEncoding::Utf8, counts, message);
    if (status != LogStatus::Read) state.SkipWithError(message.c_str());
    benchmark::DoNotOptimize(counts);
  }
  state.SetItemsProcessed(state.iterations() * kAttempts);
}
BENCHMARK(readMillionLineLog)->Unit(benchmark::kMillisecond);

void fitMillionAttempts(benchmark::State& state) {
  LogCounts counts{};
  std::string message;
  readLogFile(millionLog().c_str(), kDesignMachine, TextEncoding::Utf8, counts, message);
  for (auto _ : state) benchmark::DoNotOptimize(logFit(counts));
}
BENCHMARK(fitMillionAttempts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
