// The exact chance of reaching the target within n attempts, at many n at once: the points a
// chart of it is drawn through.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/rules/machine.h"

namespace enhance {

// For start 0..top-1, target 1..top and `attempts` in increasing order (each >= 0): the chance that
// a set of at most that many attempts reaches the target. On a chain of up to 32 states (every
// machine without counters) the gaps between the n are crossed by powers of the chain's
// transition matrix, so the time grows with the number of n and the logarithm of the largest,
// not with its size: some 800 n up to 10^7 take well under a millisecond. A larger chain is
// walked attempt by attempt until it settles, then leapt (priced_chance.h).
std::vector<double> chancesWithin(const Machine& machine, int32_t start, int32_t target,
                                  const std::vector<int64_t>& attempts);

}  // namespace enhance
