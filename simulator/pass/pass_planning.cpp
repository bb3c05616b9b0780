#include "simulator/pass/pass_planning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "random/sfmt_jump.h"
#include "simulator/analysis/chance_curve.h"
#include "simulator/analysis/exact_figures.h"
#include "simulator/platform/platform.h"

namespace enhance {
namespace {

// Expected attempts of a whole pass from which its threads gain (measured on two cores: see
// docs/performance.md): about one and a half standard chunks, so that a second worker's chunk
// is mostly needed.
constexpr double kFewestAttemptsForThreads = 1.5 * static_cast<double>(kStandardChunkWords / 2);

// Shorter sets on average stay on one thread: their lengths vary too little for a chunk's
// guessed sets to meet the true run soon (+0 to +3 takes three attempts nearly always), and the
// merger then replays much of the chunk itself. Measured on two cores: 3 attempts a set gain
// nothing, 5 to 7 gain 1.2x to 1.3x, 15 gain 1.6x; 8 keeps a margin.
constexpr double kFewestAttemptsPerSetForThreads = 8.0;

// Whether the pass is long enough, of long enough sets, to gain from threads. The exact figures
// take time in proportion to the attempts a set may take, and the expectation with fewer of them
// is smaller: sets capped low are tried first.
bool worthThreads(const Machine& machine, const SimulationParameters& p) {
  const double sets = std::floor(p.repetitions);
  if (sets * p.attemptsPerSet < kFewestAttemptsForThreads ||
      p.attemptsPerSet < kFewestAttemptsPerSetForThreads)
    return false;
  for (int32_t cap = 256;; cap *= 4) {
    const int32_t attempts = std::min(cap, p.attemptsPerSet);
    const double perSet =
        exactFigures(machine, p.initialLevel, p.targetLevel, attempts).expectedAttempts;
    if (perSet >= kFewestAttemptsPerSetForThreads && sets * perSet >= kFewestAttemptsForThreads)
      return true;
    if (attempts == p.attemptsPerSet) return false;
  }
}

}  // namespace

int defaultPassThreads(const Machine& machine, const SimulationParameters& p,
                       const PassEnvironment& environment) {
  const int cores = platform::usableCores();
  // Progress calls come as chunks are merged: an environment that asks tens of times a chunk
  // (tests and the fuzzer, to stop a pass after a few sets) would wait for them.
  if (cores <= 1 ||
      environment.attemptsPerProgressCall() < static_cast<int64_t>(kStandardChunkWords / 2 / 64))
    return 1;
  return worthThreads(machine, p) ? cores : 1;
}

PassPlan planPass(const Machine& machine, const SimulationParameters& p, int threads) {
  // A chance no pass reads stays unworked: 1 is "every set succeeds", which replays nothing.
  double chance = 1.0;
  if (passReadsSetSuccessChance(p))
    chance = chancesWithin(machine, p.initialLevel, p.targetLevel, {p.attemptsPerSet})[0];
  return {threads, chance};
}

}  // namespace enhance
