#include "simulator/analysis/exact_figures.h"

#include <cmath>
#include <limits>
#include <vector>

#include "simulator/analysis/compensated_sum.h"
#include "simulator/analysis/machine_chain.h"

namespace enhance {
namespace {

// The sets in one state after some attempts: their probability, and the mean and the
// probability-weighted sum of squared deviations of what they have used so far. Keeping
// deviations rather than raw sums of squares keeps the spread exact when it is small beside
// the mean (and exactly 0 when every way costs the same).
struct Moments {
  double mean;
  double squaredDeviations;
};

struct StateSets {
  double mass;
  Moments coke;
  Moments pieces;
};

using Distribution = std::vector<StateSets>;  // one entry a state, `reached` last

// What one step brings into a state: the mean is the weighted mean of the incoming means
// (taken as offsets from the first, so equal means stay exact), then the deviations are summed
// about it.
template <typename Cost, typename Of>
Moments mergeMoments(const MachineChain& chain, int32_t first, int32_t last, const Distribution& d,
                     const double* weights, double total, Cost cost, Of of) {
  double reference = 0.0;
  bool haveReference = false;
  double offsets = 0.0;
  for (int32_t i = first; i < last; ++i) {
    if (weights[i] == 0.0) continue;
    const double mean = of(d[chain.steps[i].from]).mean + cost(chain.steps[i]);
    if (!haveReference) {
      reference = mean;
      haveReference = true;
    }
    offsets += weights[i] * (mean - reference);
  }
  const double mean = reference + offsets / total;
  double squares = 0.0;
  for (int32_t i = first; i < last; ++i) {
    if (weights[i] == 0.0) continue;
    const Moments& m = of(d[chain.steps[i].from]);
    const double deviation = m.mean + cost(chain.steps[i]) - mean;
    squares += chain.steps[i].chance * m.squaredDeviations + weights[i] * deviation * deviation;
  }
  return {mean, squares};
}

// The sets that enter `state` at the next attempt.
StateSets enter(const MachineChain& chain, int32_t state, const Distribution& d, double* weights) {
  const int32_t first = chain.firstInto[state];
  const int32_t last = chain.firstInto[state + 1];
  double total = 0.0;
  for (int32_t i = first; i < last; ++i) {
    weights[i] = d[chain.steps[i].from].mass * chain.steps[i].chance;
    total += weights[i];
  }
  if (total == 0.0) return {};
  const auto coke = [](const ChainStep& s) { return static_cast<double>(s.coke); };
  const auto pieces = [](const ChainStep& s) { return static_cast<double>(s.pieces); };
  const auto cokeOf = [](const StateSets& s) -> const Moments& { return s.coke; };
  const auto piecesOf = [](const StateSets& s) -> const Moments& { return s.pieces; };
  return {total, mergeMoments(chain, first, last, d, weights, total, coke, cokeOf),
          mergeMoments(chain, first, last, d, weights, total, pieces, piecesOf)};
}

// The successful sets of every attempt merged at the end, in two passes: the mean first, then
// the deviations about it.
struct Pooled {
  double mass;
  double mean;
  double sd;
};

Pooled pool(const std::vector<StateSets>& reached, const Moments StateSets::*moments) {
  CompensatedSum mass, weightedMeans;
  for (const StateSets& s : reached) {
    mass.add(s.mass);
    weightedMeans.add(s.mass * (s.*moments).mean);
  }
  const double total = mass.value();
  if (total == 0.0) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {0.0, nan, nan};
  }
  const double mean = weightedMeans.value() / total;
  CompensatedSum squares;
  for (const StateSets& s : reached) {
    const double deviation = (s.*moments).mean - mean;
    squares.add((s.*moments).squaredDeviations);
    squares.add(s.mass * deviation * deviation);
  }
  return {total, mean, std::sqrt(squares.value() / total)};
}

}  // namespace

ExactFigures exactFigures(const Machine& machine, int32_t start, int32_t target, int32_t attempts) {
  const MachineChain chain = chainFor(machine, target);
  const auto slots = static_cast<size_t>(chain.reached) + 1;
  Distribution now(slots), next(slots);
  now[static_cast<size_t>(start)].mass = 1.0;
  std::vector<double> weights(static_cast<size_t>(chain.stepCount));
  std::vector<StateSets> reached;
  reached.reserve(static_cast<size_t>(attempts));
  // The expected number of attempts is the sum over k < N of the chance that k attempts did
  // not end the set.
  CompensatedSum expectedAttempts;
  for (int32_t k = 0; k < attempts; ++k) {
    double unfinished = 0.0;
    for (int32_t state = 0; state < chain.states; ++state) unfinished += now[state].mass;
    expectedAttempts.add(unfinished);
    for (int32_t state = 0; state <= chain.reached; ++state)
      next[state] = enter(chain, state, now, weights.data());
    if (next[chain.reached].mass > 0.0) reached.push_back(next[chain.reached]);
    for (int32_t state = 0; state < chain.states; ++state) now[state] = next[state];
  }
  const Pooled coke = pool(reached, &StateSets::coke);
  const Pooled pieces = pool(reached, &StateSets::pieces);
  // Every set starts with one piece.
  return {coke.mass, expectedAttempts.value(), coke.mean, coke.sd, pieces.mean + 1.0, pieces.sd};
}

}  // namespace enhance
