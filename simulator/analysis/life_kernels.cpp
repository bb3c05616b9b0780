#include "simulator/analysis/life_kernels.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace enhance {
namespace {

// The steps out of each state, in one array: step[firstFrom[s]..firstFrom[s + 1]), each
// source's in the chain's order (a counting sort).
struct StepsBySource {
  std::vector<int32_t> firstFrom;
  std::vector<const ChainStep*> step;
};

StepsBySource bySource(const MachineChain& chain) {
  StepsBySource b;
  const auto slots = static_cast<size_t>(chain.reached) + 1;
  b.firstFrom.assign(slots + 1, 0);
  for (const ChainStep& step : chain.steps) ++b.firstFrom[static_cast<size_t>(step.from) + 1];
  for (size_t s = 1; s <= slots; ++s) b.firstFrom[s] += b.firstFrom[s - 1];
  b.step.resize(chain.steps.size());
  std::vector<int32_t> next(b.firstFrom.begin(), b.firstFrom.end() - 1);
  for (const ChainStep& step : chain.steps)
    b.step[static_cast<size_t>(next[static_cast<size_t>(step.from)]++)] = &step;
  return b;
}

// A state left by one sure step that costs nothing is passed within the coke unit that reaches
// it. Any other free step could fail and come back for nothing, which a walk over coke cannot
// take (the set would never spend its next unit): such a machine is not walked.
bool freeStepsAreSure(const MachineChain& chain, const StepsBySource& b, const bool* visited,
                      const ChainStep** sure) {
  for (int32_t s = 0; s < chain.reached; ++s) {
    sure[s] = nullptr;
    if (!visited[s]) continue;
    const int32_t first = b.firstFrom[static_cast<size_t>(s)];
    const int32_t count = b.firstFrom[static_cast<size_t>(s) + 1] - first;
    bool free = false;
    for (int32_t i = first; i < first + count; ++i)
      free = free || b.step[static_cast<size_t>(i)]->coke == 0;
    if (!free) continue;
    if (count != 1 || b.step[static_cast<size_t>(first)]->chance != 1.0) return false;
    sure[s] = b.step[static_cast<size_t>(first)];
  }
  // Sure free steps that lead round to where they began never end.
  for (int32_t s = 0; s < chain.reached; ++s) {
    int32_t at = s;
    for (int32_t hops = 0; at != chain.reached && sure[at] != nullptr; ++hops) {
      if (hops > chain.reached) return false;
      at = sure[at]->to;
    }
  }
  return true;
}

// Least coke from each state to a step that loses the piece, the target not reached on the way.
void leastToLoss(const MachineChain& chain, const StepsBySource& b, int64_t* least) {
  for (int32_t s = 0; s <= chain.reached; ++s) least[s] = kNoLoss;
  for (bool shorter = true; shorter;) {
    shorter = false;
    for (int32_t s = 0; s < chain.reached; ++s)
      for (int32_t i = b.firstFrom[static_cast<size_t>(s)];
           i < b.firstFrom[static_cast<size_t>(s) + 1]; ++i) {
        const ChainStep& step = *b.step[static_cast<size_t>(i)];
        const int64_t after = step.pieces != 0 ? 0 : least[step.to];
        if (after == kNoLoss || step.coke + after >= least[s]) continue;
        least[s] = step.coke + after;
        shorter = true;
      }
  }
}

// One life's walk over coke, a ring of layers as deep as the dearest step.
struct LifeWalk {
  const MachineChain* chain;
  const StepsBySource* bySource;
  const ChainStep* const* sure;
  const int32_t* replacementIndex;
  int32_t depth;
  int64_t stride;                 // the chain's states and `reached`
  std::vector<long double> ring;  // [c % depth][state]
  long double* loss;              // [r * length + c] of this origin
  long double* reach;
  int64_t length;

  // Mass that arrives at `state` having spent c: passed on through sure free steps.
  void arrive(int32_t state, int64_t c, long double mass) {
    while (state != chain->reached && sure[state] != nullptr) {
      if (sure[state]->pieces != 0) {
        loss[replacementIndex[sure[state]->to] * length + c] += mass;
        return;
      }
      state = sure[state]->to;
    }
    if (state == chain->reached) {
      reach[c] += mass;
      return;
    }
    ring[static_cast<size_t>((c % depth) * stride + state)] += mass;
  }
};

// Walks the life from `origin` until the budget, or until at most `negligible` of it is left
// (then `left` gets that much, else 0). False when the densities' arrays are full first.
bool walkLife(LifeWalk& w, int32_t origin, int64_t coke, double negligible, double* left,
              int64_t* walkedTo) {
  std::fill(w.ring.begin(), w.ring.end(), 0.0L);
  w.arrive(origin, 0, 1.0L);
  for (int64_t c = 0;; ++c) {
    if (c > coke) {
      *left = 0.0;
      *walkedTo = coke;
      return true;
    }
    // A step from c lands at most depth - 1 further, and never beyond the budget.
    if (c + w.depth > w.length && w.length <= coke) return false;
    long double* layer = &w.ring[static_cast<size_t>((c % w.depth) * w.stride)];
    const int32_t* firstFrom = w.bySource->firstFrom.data();
    const ChainStep* const* steps = w.bySource->step.data();
    for (int32_t s = 0; s < w.chain->reached; ++s) {
      const long double mass = layer[s];
      if (mass == 0.0L) continue;
      layer[s] = 0.0L;
      for (int32_t i = firstFrom[s]; i < firstFrom[s + 1]; ++i) {
        const ChainStep& step = *steps[i];
        const int64_t after = c + step.coke;
        if (after > coke) continue;  // beyond the budget: of no use to anyone
        if (step.pieces != 0)
          w.loss[w.replacementIndex[step.to] * w.length + after] += mass * exactChance(step);
        else
          w.arrive(step.to, after, mass * exactChance(step));
      }
    }
    // What is left lies in the ring: summed afresh now and then, never found by subtraction.
    if (c % w.depth == w.depth - 1) {
      long double sum = 0.0L;
      for (const long double mass : w.ring) sum += mass;
      if (sum <= negligible) {
        *left = static_cast<double>(sum);
        *walkedTo = c;
        return true;
      }
    }
  }
}

}  // namespace

LifeKernels lifeKernels(const Machine& machine, int32_t start, int32_t target, int64_t coke,
                        double negligible) {
  LifeKernels k{};
  k.start = start;
  const MachineChain chain = chainFor(machine, target);
  k.neverReached = !chain.reachable[start];
  const StepsBySource b = bySource(chain);
  const auto slots = static_cast<size_t>(chain.reached) + 1;
  const std::unique_ptr<bool[]> visited = std::make_unique<bool[]>(slots);
  visitedFrom(chain, start, visited.get());
  std::vector<const ChainStep*> sure(slots, nullptr);
  k.walked = freeStepsAreSure(chain, b, visited.get(), sure.data());
  if (!k.walked || k.neverReached) return k;

  std::vector<int32_t> replacementIndex(slots, 0);
  int32_t depth = 1;
  for (const ChainStep& step : chain.steps) {
    if (!visited[static_cast<size_t>(step.from)]) continue;
    depth = std::max(depth, step.coke + 1);
    if (step.pieces == 0) continue;
    if (std::find(k.replacement.begin(), k.replacement.end(), step.to) == k.replacement.end())
      k.replacement.push_back(step.to);
  }
  k.replacements = static_cast<int32_t>(k.replacement.size());
  for (int32_t r = 0; r < k.replacements; ++r)
    replacementIndex[static_cast<size_t>(k.replacement[static_cast<size_t>(r)])] = r;
  if (static_cast<int64_t>(depth) * static_cast<int64_t>(slots) > kMaxLifeRingEntries) {
    k.walked = false;
    k.tooLarge = true;
    return k;
  }

  std::vector<int64_t> least(slots);
  leastToLoss(chain, b, least.data());
  k.leastToLossFromStart = least[static_cast<size_t>(start)];
  k.leastToLossAfter = kNoLoss;
  for (const int32_t r : k.replacement)
    k.leastToLossAfter = std::min(k.leastToLossAfter, least[static_cast<size_t>(r)]);

  // Each origin's densities first in arrays as long as the budget allows, cut to the longest
  // walk at the end. A life is short beside any budget that matters, so the walks stop early.
  const int32_t origins = 1 + k.replacements;
  std::vector<std::vector<long double>> loss(static_cast<size_t>(origins));
  std::vector<std::vector<long double>> reach(static_cast<size_t>(origins));
  std::vector<int64_t> walkedTo(static_cast<size_t>(origins), 0);
  LifeWalk w{&chain,
             &b,
             sure.data(),
             replacementIndex.data(),
             depth,
             static_cast<int64_t>(slots),
             std::vector<long double>(static_cast<size_t>(depth) * slots),
             nullptr,
             nullptr,
             0};
  // Grown by quadrupling: the walk's length is not known before it ends.
  for (int32_t o = 0; o < origins; ++o) {
    const int32_t from = o == 0 ? start : k.replacement[static_cast<size_t>(o - 1)];
    auto& lossOf = loss[static_cast<size_t>(o)];
    auto& reachOf = reach[static_cast<size_t>(o)];
    for (int64_t length = std::min<int64_t>(coke + 1, 4096 + depth);; length *= 4) {
      length = std::min(length, coke + 1);
      lossOf.assign(static_cast<size_t>(length * std::max(1, k.replacements)), 0.0L);
      reachOf.assign(static_cast<size_t>(length), 0.0L);
      w.loss = lossOf.data();
      w.reach = reachOf.data();
      w.length = length;
      double left = 0.0;
      if (walkLife(w, from, coke, negligible, &left, &walkedTo[static_cast<size_t>(o)])) {
        k.leftOver = std::max(k.leftOver, left);
        break;
      }
    }
  }
  int64_t longest = 0;
  for (const int64_t walked : walkedTo) longest = std::max(longest, walked + depth);
  k.length = std::min(longest, coke + 1);
  k.loss.assign(static_cast<size_t>(origins * k.replacements * k.length), 0.0L);
  k.reach.assign(static_cast<size_t>(origins * k.length), 0.0L);
  for (int32_t o = 0; o < origins; ++o) {
    const int64_t had = static_cast<int64_t>(reach[static_cast<size_t>(o)].size());
    const int64_t kept = std::min(had, k.length);
    for (int32_t r = 0; r < k.replacements; ++r)
      std::copy_n(loss[static_cast<size_t>(o)].data() + r * had, kept,
                  k.loss.data() + (o * k.replacements + r) * k.length);
    std::copy_n(reach[static_cast<size_t>(o)].data(), kept, k.reach.data() + o * k.length);
  }
  return k;
}

}  // namespace enhance
