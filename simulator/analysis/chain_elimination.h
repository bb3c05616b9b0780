// Solves (I - Q) x = b for a chain whose transient states leave with chances Q among themselves
// and `exit` out of them, with b >= 0, without one subtraction: the elimination takes each
// pivot as the sum of the chances of leaving the state rather than as 1 - Q[k][k] (Grassmann,
// Taksar and Heyman). Every figure then keeps a relative error of a few roundings however slowly
// the chain is absorbed, which 1 - Q[k][k] would not (it is 1 - 0.99999... for a long climb).
//
// The chain is kept sparse, row by row. A machine's states lead to few others, and its counter
// states (a level's failures in a row, drops in a row) lead only up their counter or back to a
// level: eliminated first, highest first, they leave rows that reach only the levels, so a chain
// of 2,000 states fills in little more than its levels would. Its levels are then eliminated in
// their order, which is the whole order for a machine without counters: the same sums as a
// dense elimination, in the same order.
#pragma once

#include <cstdint>
#include <vector>

namespace enhance {

struct TransientEntry {
  int32_t from;
  int32_t to;
  long double chance;
};

struct TransientChain {
  int32_t states = 0;
  // States from here on are eliminated first, the last first; `states` when there are none.
  int32_t firstEliminatedEarly = 0;
  std::vector<long double> exit;        // chance i -> out of the chain
  std::vector<TransientEntry> within;   // chance i -> j in one step; repeats add up, in order

  TransientChain() = default;
  explicit TransientChain(int32_t n, int32_t early = -1)
      : states(n), firstEliminatedEarly(early < 0 ? n : early),
        exit(static_cast<std::size_t>(n), 0.0L) {}
  void add(int32_t from, int32_t to, long double chance) { within.push_back({from, to, chance}); }
};

// One entry of a reduced row: its column's place in the elimination order, and the chance.
struct ReducedEntry {
  int32_t at;
  long double chance;
};

// The chain's elimination, ready for any number of right-hand sides.
struct EliminatedChain {
  int32_t states = 0;
  std::vector<int32_t> order;  // the states in elimination order
  // By place in the order: the chance to each state once every state eliminated before both is
  // censored out (watched only when the chain is not in them), sorted by the column's place;
  // no diagonal. The entries before a row's own place are its elimination's shares.
  std::vector<std::vector<ReducedEntry>> rows;
  std::vector<long double> pivot;  // by place: chance that k leads past k or out, at k's turn
};

EliminatedChain eliminate(const TransientChain& chain);

// x = (I - Q)^-1 b, for b >= 0; both indexed by state.
void solveNonNegative(const EliminatedChain& e, const long double* b, long double* x);

}  // namespace enhance
