#include "simulator/analysis/chain_elimination.h"

#include <algorithm>
#include <cstddef>

namespace enhance {
namespace {

using Row = std::vector<ReducedEntry>;

long double& entryAt(Row& row, int32_t at) {
  const auto place = std::lower_bound(row.begin(), row.end(), at,
                                      [](const ReducedEntry& e, int32_t a) { return e.at < a; });
  if (place != row.end() && place->at == at) return place->chance;
  return row.insert(place, {at, 0.0L})->chance;
}

}  // namespace

EliminatedChain eliminate(const TransientChain& chain) {
  EliminatedChain e;
  const int32_t n = chain.states;
  const auto size = static_cast<std::size_t>(n);
  e.states = n;
  e.order.reserve(size);
  for (int32_t s = n - 1; s >= chain.firstEliminatedEarly; --s) e.order.push_back(s);
  for (int32_t s = 0; s < chain.firstEliminatedEarly && s < n; ++s) e.order.push_back(s);
  std::vector<int32_t> place(size);
  for (std::size_t p = 0; p < size; ++p) place[static_cast<std::size_t>(e.order[p])] = static_cast<int32_t>(p);
  e.rows.assign(size, {});
  e.pivot.assign(size, 0.0L);
  std::vector<long double> exit(size);
  for (int32_t s = 0; s < n; ++s) exit[place[static_cast<std::size_t>(s)]] = chain.exit[static_cast<std::size_t>(s)];
  for (const TransientEntry& t : chain.within) {
    if (t.from == t.to) continue;  // a pivot is what leaves: a step back into k is not in it
    const int32_t i = place[static_cast<std::size_t>(t.from)];
    entryAt(e.rows[static_cast<std::size_t>(i)], place[static_cast<std::size_t>(t.to)]) += t.chance;
  }
  // Which rows hold an entry in each column: a row's entries only grow.
  std::vector<std::vector<int32_t>> into(size);
  for (int32_t i = 0; i < n; ++i)
    for (const ReducedEntry& entry : e.rows[static_cast<std::size_t>(i)])
      into[static_cast<std::size_t>(entry.at)].push_back(i);
  // Censoring the state at place k: a visit to it is replaced by where it leads next.
  for (int32_t k = 0; k < n; ++k) {
    const Row& row = e.rows[static_cast<std::size_t>(k)];
    const auto later = std::upper_bound(row.begin(), row.end(), k,
                                        [](int32_t a, const ReducedEntry& x) { return a < x.at; });
    long double leave = exit[static_cast<std::size_t>(k)];
    for (auto it = later; it != row.end(); ++it) leave += it->chance;
    e.pivot[static_cast<std::size_t>(k)] = leave;
    const Row tail(later, row.end());
    for (const int32_t i : into[static_cast<std::size_t>(k)]) {
      if (i <= k) continue;
      Row& target = e.rows[static_cast<std::size_t>(i)];
      const long double share = entryAt(target, k) / leave;
      if (share == 0.0L) continue;
      for (const ReducedEntry& x : tail) {
        const std::size_t before = target.size();
        entryAt(target, x.at) += share * x.chance;
        if (target.size() != before) into[static_cast<std::size_t>(x.at)].push_back(i);
      }
      exit[static_cast<std::size_t>(i)] += share * exit[static_cast<std::size_t>(k)];
    }
  }
  return e;
}

void solveNonNegative(const EliminatedChain& e, const long double* b, long double* x) {
  const int32_t n = e.states;
  const auto size = static_cast<std::size_t>(n);
  std::vector<long double> carried(size);
  for (std::size_t p = 0; p < size; ++p) carried[p] = b[e.order[p]];
  // Forward: what each row's shares carry from the places before it, in the order of those
  // places.
  for (std::size_t i = 0; i < size; ++i)
    for (const ReducedEntry& entry : e.rows[i]) {
      if (entry.at >= static_cast<int32_t>(i)) break;
      if (entry.chance != 0.0L)
        carried[i] += entry.chance / e.pivot[static_cast<std::size_t>(entry.at)] *
                      carried[static_cast<std::size_t>(entry.at)];
    }
  std::vector<long double> solved(size);
  for (std::size_t k = size; k-- > 0;) {
    long double sum = carried[k];
    for (const ReducedEntry& entry : e.rows[k])
      if (entry.at > static_cast<int32_t>(k) && entry.chance != 0.0L)
        sum += entry.chance * solved[static_cast<std::size_t>(entry.at)];
    solved[k] = sum / e.pivot[k];
  }
  for (std::size_t p = 0; p < size; ++p) x[e.order[p]] = solved[p];
}

}  // namespace enhance
