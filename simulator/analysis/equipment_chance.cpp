#include "simulator/analysis/equipment_chance.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "simulator/analysis/chain_elimination.h"
#include "simulator/analysis/machine_chain.h"
#include "simulator/analysis/until_reached.h"

namespace enhance {
namespace {

constexpr int32_t kLevels = 30;  // doublings: 2^30 - 1 pieces at most
static_assert((int64_t{1} << kLevels) > kEquipmentLimit);

// A life starts at a level with its counters at zero (the start, or a replacement piece), so the
// doublings run over the levels alone, whatever the states a life passes through.
using Vector = long double[kMaxMachineLevels];
using Matrix = long double[kMaxMachineLevels][kMaxMachineLevels];

// Level j: B^(2^j), and the chance to reach within 2^j lives from each starting level,
// sum_{k < 2^j} B^k a.
struct Doubling {
  Matrix power;
  Vector reached;
};

struct LifeTable {
  int32_t states;  // the machine's levels: where a life may start
  int32_t levels;
  Doubling at[kLevels];
};

// Fills the table's first `levels` doublings.
void buildLifeTable(const Machine& machine, int32_t target, int32_t levels, LifeTable& table) {
  const MachineChain chain = chainFor(machine, target);
  const int32_t n = chain.levels;
  const auto states = static_cast<std::size_t>(chain.states);
  table.states = n;
  // One piece's chain over every state, counters first out: a loss leaves it like reaching the
  // target does.
  TransientChain piece(chain.states, chain.levels);
  std::vector<long double> reachNow(states, 0.0L);
  for (const ChainStep& s : chain.steps) {
    if (!chain.reachable[static_cast<std::size_t>(s.from)]) continue;
    const auto from = static_cast<std::size_t>(s.from);
    if (s.to == chain.reached) {
      piece.exit[from] += exactChance(s);
      reachNow[from] += exactChance(s);
    } else if (s.pieces != 0) {
      piece.exit[from] += exactChance(s);
    } else {
      piece.add(s.from, s.to, exactChance(s));
    }
  }
  // A state that never reaches the target ends its life at once, reaching nothing: no state
  // that can reach leads to it, and every pivot stays positive.
  for (std::size_t s = 0; s < states; ++s)
    if (!chain.reachable[s]) piece.exit[s] = 1.0L;
  const EliminatedChain e = eliminate(piece);
  Doubling& first = table.at[0];
  std::vector<long double> solved(states);
  solveNonNegative(e, reachNow.data(), solved.data());
  for (int32_t from = 0; from < n; ++from)
    first.reached[from] = solved[static_cast<std::size_t>(from)];
  // A lost piece's replacement starts at a level: one column for each.
  std::vector<long double> lossTo(states);
  for (int32_t to = 0; to < n; ++to) {
    std::fill(lossTo.begin(), lossTo.end(), 0.0L);
    for (const ChainStep& s : chain.steps)
      if (s.to == to && s.pieces != 0 && chain.reachable[static_cast<std::size_t>(s.from)])
        lossTo[static_cast<std::size_t>(s.from)] += exactChance(s);
    solveNonNegative(e, lossTo.data(), solved.data());
    for (int32_t from = 0; from < n; ++from)
      first.power[from][to] = solved[static_cast<std::size_t>(from)];
  }
  table.levels = levels;
  for (int32_t j = 1; j < levels; ++j) {
    const Doubling& half = table.at[j - 1];
    Doubling& whole = table.at[j];
    // Within 2^j lives: within the first half, or lost through it and then within the second.
    for (int32_t i = 0; i < n; ++i) {
      long double later = 0.0L;
      for (int32_t k = 0; k < n; ++k) later += half.power[i][k] * half.reached[k];
      whole.reached[i] = half.reached[i] + later;
      for (int32_t c = 0; c < n; ++c) {
        long double product = 0.0L;
        for (int32_t k = 0; k < n; ++k) product += half.power[i][k] * half.power[k][c];
        whole.power[i][c] = product;
      }
    }
  }
}

// The lives walked so far: the chance reached within them, and where the next life starts.
struct LivesWalked {
  long double reached;
  Vector next;
};

LivesWalked startAt(int32_t start) {
  LivesWalked w{};
  w.next[start] = 1.0L;
  return w;
}

long double reachedAfter(const LivesWalked& w, const Doubling& d, int32_t n) {
  long double within = 0.0L;
  for (int32_t k = 0; k < n; ++k) within += w.next[k] * d.reached[k];
  return w.reached + within;
}

void walkLives(LivesWalked& w, const Doubling& d, int32_t n) {
  w.reached = reachedAfter(w, d, n);
  Vector next{};
  for (int32_t k = 0; k < n; ++k)
    for (int32_t c = 0; c < n; ++c) next[c] += w.next[k] * d.power[k][c];
  for (int32_t c = 0; c < n; ++c) w.next[c] = next[c];
}

}  // namespace

// Both walk the doublings from the largest down, so that the chance at a quantile less one
// is the very sum the quantile's search compared.
double chanceWithinEquipment(const Machine& machine, int32_t start, int32_t target,
                             int64_t pieces) {
  if (pieces <= 0) return 0.0;
  if (pieces >> kLevels) pieces = (int64_t{1} << kLevels) - 1;
  int32_t levels = 0;
  while (levels < kLevels && (pieces >> levels) != 0) ++levels;
  // Some hundreds of kilobytes for the largest machine: kept off the stack.
  const std::unique_ptr<LifeTable> table = std::make_unique<LifeTable>();
  buildLifeTable(machine, target, levels, *table);
  LivesWalked w = startAt(start);
  for (int32_t j = levels - 1; j >= 0; --j)
    if ((pieces >> j) & 1) walkLives(w, table->at[j], table->states);
  return static_cast<double>(w.reached);
}

ChanceQuantiles equipmentForChances(const Machine& machine, int32_t start, int32_t target) {
  const std::unique_ptr<LifeTable> table = std::make_unique<LifeTable>();
  buildLifeTable(machine, target, kLevels, *table);
  const int32_t n = table->states;
  ChanceQuantiles result;
  for (int32_t i = 0; i < kChanceCount; ++i) {
    // The most pieces that still fall short, one doubling at a time.
    LivesWalked w = startAt(start);
    int64_t fallingShort = 0;
    for (int32_t j = kLevels - 1; j >= 0; --j) {
      if (static_cast<double>(reachedAfter(w, table->at[j], n)) >= kChances[i]) continue;
      walkLives(w, table->at[j], n);
      fallingShort += int64_t{1} << j;
    }
    result.at[i] = fallingShort + 1 <= kEquipmentLimit ? fallingShort + 1 : kBeyondLimit;
  }
  return result;
}

}  // namespace enhance
