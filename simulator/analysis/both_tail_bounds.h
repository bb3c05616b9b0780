// Bounds that let one budget be answered alone when the other all but cannot bind, from the
// lives' generating functions at real points z = e^t (Chernoff): for any z <= 1,
//   P(more than n pieces lost within C coke) <= z^-C (first life's losses)(a life's losses)^n 1,
// and for any z >= 1, P(at most n lost, more than C coke) <= z^-C H_n(z), H_n the generating
// function of the coke of a set that reaches with at most n losses. Each is taken at the best
// t found; both are bounds on the lives' densities as walked (what they lack is the caller's).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "simulator/analysis/life_kernels.h"

namespace enhance {

// The lives' generating functions at z = e^t, each a sum over every coke of a life: the bounds of
// one budget's several piece counts probe many of the same t (every search starts with the same
// scan), so they are kept, for one LifeKernels.
struct LivesAt {
  int32_t r;
  std::vector<long double> lossFirst;  // [r]
  long double reachFirst;
  std::vector<long double> loss;       // [r * r]
  std::vector<long double> reach;      // [r]
};
using LivesAtCache = std::map<long double, LivesAt>;

// Each bound is returned plus `added` (what the lives' walks left out). The search for the best t
// stops at the first whose bound plus `added` is at most `enough`: the caller asks whether the
// bound is that small, and any t gives a bound.

// P(more than n pieces lost, and the n + 1 losses within `coke`): the pieces budget binds.
double piecesBindBound(const LifeKernels& lives, int64_t coke, int64_t n, double added,
                       double enough, LivesAtCache& cache);

// P(at most n pieces lost, and more than `coke` spent): the coke budget binds.
double cokeBindsBound(const LifeKernels& lives, int64_t coke, int64_t n, double added,
                      double enough, LivesAtCache& cache);

// P(reach with at most n pieces lost), whatever the coke.
double chanceWithinLosses(const LifeKernels& lives, int64_t n);

}  // namespace enhance
