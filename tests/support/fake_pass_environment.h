// The pass environment and seed source of every test and fuzzer: fixed seeds, progress calls as
// often as asked, an early stop, and a record of what the pass asked and told. Header-only and free of GoogleTest,
// so that the fuzzers use it too.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "simulator/engine/pass_environment.h"
#include "simulator/pass/seed_source.h"

namespace enhance::testing {

// One call a pass made on its environment.
struct PassCall {
  enum Kind { kStarted, kProgress, kFinished };
  Kind kind;
  double sets;  // the sets to run when started, the sets done at a progress call, 0 at the end
  bool operator==(const PassCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PassCall& call) {
  static const char* const kNames[] = {"started", "progress", "finished"};
  return os << kNames[call.kind] << "(" << call.sets << ")";
}

struct FakeEnvironmentSettings {
  std::vector<uint32_t> seeds = {0};  // handed to successive passes, round and round
  int64_t attemptsPerProgressCall = kAttemptsPerProgressCall;  // 1: a call after every set
  // The pass stops at its first progress call with at least this many sets done; 0: never.
  double stopAfterSets = 0;
  std::function<void()> whenSeeded =
      nullptr;  // called as each seed is asked for (before it is handed)
  // Called at each progress call with the sets done, before it is answered (a test may throw).
  std::function<void(double)> whenProgress = nullptr;
};

class FakePassEnvironment final : public PassEnvironment, public SeedSource {
 public:
  explicit FakePassEnvironment(FakeEnvironmentSettings settings = {})
      : settings_(std::move(settings)) {}

  uint32_t seedForPass() override {
    if (settings_.whenSeeded) settings_.whenSeeded();
    const size_t turn = static_cast<size_t>(seedsAsked++) % settings_.seeds.size();
    return settings_.seeds[turn];
  }
  int64_t attemptsPerProgressCall() const override { return settings_.attemptsPerProgressCall; }
  void passStarted(double setsToRun) override { calls.push_back({PassCall::kStarted, setsToRun}); }
  bool passProgress(double setsDone) override {
    calls.push_back({PassCall::kProgress, setsDone});
    if (settings_.whenProgress) settings_.whenProgress(setsDone);
    return settings_.stopAfterSets == 0 || setsDone < settings_.stopAfterSets;
  }
  void passFinished() override { calls.push_back({PassCall::kFinished, 0}); }

  int passesStarted() const { return count(PassCall::kStarted); }
  int progressCallCount() const { return count(PassCall::kProgress); }

  int seedsAsked = 0;
  std::vector<PassCall> calls;

 private:
  int count(PassCall::Kind kind) const {
    int n = 0;
    for (const PassCall& call : calls) n += call.kind == kind;
    return n;
  }

  FakeEnvironmentSettings settings_;
};

}  // namespace enhance::testing
