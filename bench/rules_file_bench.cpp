// Reading a rules file: the built-in machine's, machines with counters, and counters whose
// states pass the cap (a step of 1e-9, which would need half a billion states), refused. The
// refusal builds the states twice (the machine, then its counters level by level), each build
// stopping just past the cap however large the counters: milliseconds, not seconds.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "simulator/rules_file/rules_file.h"

namespace enhance {
namespace {

std::string fileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kTinyStep =
    "name = \"tiny step\"\n"
    "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 0\ndestroy = false\nsuccess_step = 1e-9\n"
    "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 1\ndestroy = false\n"
    "[[level]]\nsuccess = 0\ncoke = 1\nfail_to = 0\ndestroy = true\n";

void readRules(benchmark::State& state, const std::string& text, RulesFileStatus expected) {
  for (auto _ : state) {
    NamedMachine read{};
    std::string message;
    const RulesFileStatus status =
        readRulesText(text.data(), text.size(), "bench.toml", TextEncoding::Utf8, read, message);
    if (status != expected) state.SkipWithError("unexpected status");
    benchmark::DoNotOptimize(read);
  }
}

void readZendoraRules(benchmark::State& state) {
  readRules(state, fileText(ENHANCE_ZENDORA_RULES), RulesFileStatus::Read);
}
BENCHMARK(readZendoraRules)->Unit(benchmark::kMicrosecond);

void readHoningRules(benchmark::State& state) {
  readRules(state, fileText(ENHANCE_HONING_RULES), RulesFileStatus::Read);
}
BENCHMARK(readHoningRules)->Unit(benchmark::kMicrosecond);

void readStarForceRules(benchmark::State& state) {
  readRules(state, fileText(ENHANCE_STAR_FORCE_RULES), RulesFileStatus::Read);
}
BENCHMARK(readStarForceRules)->Unit(benchmark::kMicrosecond);

void refuseTinyStepRules(benchmark::State& state) {
  readRules(state, kTinyStep, RulesFileStatus::Refused);
}
BENCHMARK(refuseTinyStepRules)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace enhance
