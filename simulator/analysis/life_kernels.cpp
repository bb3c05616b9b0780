#include "simulator/analysis/life_kernels.h"

#include <algorithm>
#include <cstddef>

namespace enhance {
namespace {

// The steps out of each state, in one array: stepsFrom[firstFrom[s]..firstFrom[s + 1]).
struct StepsBySource {
  int32_t firstFrom[kChainStates + 1];
  const ChainStep* step[kMaxChainSteps];
};

StepsBySource bySource(const MachineChain& chain) {
  StepsBySource b{};
  int32_t count = 0;
  for (int32_t s = 0; s <= chain.reached; ++s) {
    b.firstFrom[s] = count;
    for (int32_t i = 0; i < chain.stepCount; ++i)
      if (chain.steps[i].from == s) b.step[count++] = &chain.steps[i];
  }
  b.firstFrom[chain.reached + 1] = count;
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
    const int32_t first = b.firstFrom[s];
    const int32_t count = b.firstFrom[s + 1] - first;
    bool free = false;
    for (int32_t i = first; i < first + count; ++i) free = free || b.step[i]->coke == 0;
    if (!free) continue;
    if (count != 1 || b.step[first]->chance != 1.0) return false;
    sure[s] = b.step[first];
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
      for (int32_t i = b.firstFrom[s]; i < b.firstFrom[s + 1]; ++i) {
        const ChainStep& step = *b.step[i];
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
    ring[static_cast<size_t>((c % depth) * kChainStates + state)] += mass;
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
    long double* layer = &w.ring[static_cast<size_t>((c % w.depth) * kChainStates)];
    for (int32_t s = 0; s < w.chain->reached; ++s) {
      const long double mass = layer[s];
      if (mass == 0.0L) continue;
      layer[s] = 0.0L;
      for (int32_t i = w.bySource->firstFrom[s]; i < w.bySource->firstFrom[s + 1]; ++i) {
        const ChainStep& step = *w.bySource->step[i];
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
  bool visited[kChainStates];
  visitedFrom(chain, start, visited);
  const ChainStep* sure[kChainStates];
  k.walked = freeStepsAreSure(chain, b, visited, sure);
  if (!k.walked || k.neverReached) return k;

  int32_t replacementIndex[kChainStates];
  int32_t depth = 1;
  for (int32_t i = 0; i < chain.stepCount; ++i) {
    const ChainStep& step = chain.steps[i];
    if (!visited[step.from]) continue;
    depth = std::max(depth, step.coke + 1);
    if (step.pieces == 0) continue;
    bool known = false;
    for (int32_t r = 0; r < k.replacements; ++r) known = known || k.replacement[r] == step.to;
    if (!known) k.replacement[k.replacements++] = step.to;
  }
  for (int32_t r = 0; r < k.replacements; ++r) replacementIndex[k.replacement[r]] = r;

  int64_t least[kChainStates];
  leastToLoss(chain, b, least);
  k.leastToLossFromStart = least[start];
  k.leastToLossAfter = kNoLoss;
  for (int32_t r = 0; r < k.replacements; ++r)
    k.leastToLossAfter = std::min(k.leastToLossAfter, least[k.replacement[r]]);

  // Each origin's densities first in arrays as long as the budget allows, cut to the longest
  // walk at the end. A life is short beside any budget that matters, so the walks stop early.
  const int32_t origins = 1 + k.replacements;
  std::vector<std::vector<long double>> loss(static_cast<size_t>(origins));
  std::vector<std::vector<long double>> reach(static_cast<size_t>(origins));
  int64_t walkedTo[kChainStates + 1] = {};
  LifeWalk w{&chain, &b, sure, replacementIndex, depth,
             std::vector<long double>(static_cast<size_t>(depth * kChainStates)), nullptr, nullptr,
             0};
  // Grown by quadrupling: the walk's length is not known before it ends.
  for (int32_t o = 0; o < origins; ++o) {
    const int32_t from = o == 0 ? start : k.replacement[o - 1];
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
      if (walkLife(w, from, coke, negligible, &left, &walkedTo[o])) {
        k.leftOver = std::max(k.leftOver, left);
        break;
      }
    }
  }
  int64_t longest = 0;
  for (int32_t o = 0; o < origins; ++o) longest = std::max(longest, walkedTo[o] + depth);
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
