// The machine as a Markov chain over the levels +0..+16 plus one absorbing state, "the target
// reached by a success", built from the rules table for one target.
#pragma once

#include <cstdint>

#include "simulator/rules/machine_rules.h"

namespace enhance {

// The absorbing state's index, after the levels.
inline constexpr int32_t kReached = kLevelCount;
inline constexpr int32_t kChainStates = kLevelCount + 1;

// One way out of a level: where the attempt leads, how likely, what it costs.
struct ChainStep {
  int32_t from;
  int32_t to;  // a level, or kReached
  double chance;
  int32_t coke;    // the attempt's price
  int32_t pieces;  // 1 when the attempt loses the piece
};

// Every step of non-zero chance, grouped by destination in increasing order (kReached last),
// so that a state's new value is summed in one place. `firstInto[s]..firstInto[s + 1]` are the
// steps into state s.
struct MachineChain {
  int32_t stepCount;
  ChainStep steps[2 * kLevelCount];
  int32_t firstInto[kChainStates + 1];
};

// Only a success that lands on the target is absorbed; a failure landing there is not, and
// a success from the target itself goes on up.
MachineChain chainFor(int32_t target);

// The step's chance in long double, a failure's taken as exactly 1 - p: the double `chance`
// rounds it, and over millions of steps that rounding leaks probability out of the chain.
long double exactChance(const ChainStep& step);

}  // namespace enhance
