// What a running pass needs from the world outside it: somewhere to show how far it has got, and
// a way to be told to stop. (Its seed is chosen before it starts, by whoever starts it.) main
// gives the terminal; tests and the fuzzer give their own.
#pragma once

#include <cstdint>

namespace enhance {

// About a millisecond or a few of work between two progress calls: rare enough not to show in
// the pass's speed, often enough for a display refreshed a few times a second.
inline constexpr int64_t kAttemptsPerProgressCall = INT64_C(1) << 20;

class PassEnvironment {
 public:
  virtual ~PassEnvironment() = default;

  // Attempts between two calls of passProgress; read once per pass.
  virtual int64_t attemptsPerProgressCall() const { return kAttemptsPerProgressCall; }

  // Around the sets of a pass: `setsToRun` is the whole part of the repetitions.
  virtual void passStarted(double /*setsToRun*/) {}
  // Between sets, with the sets done so far. false ends the pass early; the report then covers
  // the sets run.
  virtual bool passProgress(double /*setsDone*/) { return true; }
  virtual void passFinished() {}
};

}  // namespace enhance
