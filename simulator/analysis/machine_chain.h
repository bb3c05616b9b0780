// A machine as a Markov chain over its states (its levels, and on a machine with counters what
// it remembers besides) plus one absorbing state, "the target reached by a success", built for
// one target.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/rules/machine.h"

namespace enhance {

// One way out of a level: where the attempt leads, how likely, what it costs.
struct ChainStep {
  int32_t from;
  int32_t to;  // a level, or the chain's `reached`
  double chance;
  int32_t coke;    // the attempt's price
  int32_t pieces;  // 1 when the attempt loses the piece
  // The chance in long double, a failure's taken as exactly 1 - p: the double `chance` rounds
  // it, and over millions of steps that rounding leaks probability out of the chain.
  long double exact;
  int32_t protection;  // 1 when the attempt spends a protection item
};

// Every step of non-zero chance, grouped by destination in increasing order (`reached` last),
// so that a state's new value is summed in one place. `firstInto[s]..firstInto[s + 1]` are the
// steps into state s. The states are the machine's (machine_states.h): 0..levels - 1 are its
// levels with their counters at zero, so a machine without counters has only those.
struct MachineChain {
  int32_t levels;   // machine.top + 1
  int32_t states;   // every state a piece can stand on
  int32_t reached;  // the absorbing state's index, right after the states
  int32_t stepCount;
  std::vector<ChainStep> steps;
  std::vector<int32_t> firstInto;  // reached + 2 entries
  // Whether a set in this state reaches the target at all. Below the target it always does
  // (every level below the top succeeds with some chance); at or above it, only when the top's
  // failures lead back below it, and then surely: every level there climbs to the top with some
  // chance, and the top's failure leads to one place. So the chance is 1 or 0, never between.
  std::vector<char> reachable;  // reached + 1 entries
};

// Only a success that lands on the target is absorbed; a failure landing there is not, and
// a success from the target itself goes on up. 1 <= target <= machine.top; the machine has at
// most kMaxMachineStates states (the rules file refuses more).
MachineChain chainFor(const Machine& machine, int32_t target);

// The states a set from `start` can ever stand on (`reached` included when it can get there).
inline void visitedFrom(const MachineChain& chain, int32_t start, bool* visited) {
  for (int32_t s = 0; s <= chain.reached; ++s) visited[s] = s == start;
  for (bool grew = true; grew;) {
    grew = false;
    for (int32_t i = 0; i < chain.stepCount; ++i)
      if (visited[chain.steps[i].from] && !visited[chain.steps[i].to])
        visited[chain.steps[i].to] = grew = true;
  }
}

inline long double exactChance(const ChainStep& step) {
  return step.exact;
}

}  // namespace enhance
