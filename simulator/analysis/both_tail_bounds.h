// Bounds that let one budget be answered alone when the other all but cannot bind, from the
// lives' generating functions at real points z = e^t (Chernoff): for any z <= 1,
//   P(more than n pieces lost within C coke) <= z^-C (first life's losses)(a life's losses)^n 1,
// and for any z >= 1, P(at most n lost, more than C coke) <= z^-C H_n(z), H_n the generating
// function of the coke of a set that reaches with at most n losses. Each is taken at the best
// t found; both are bounds on the lives' densities as walked (what they lack is the caller's).
#pragma once

#include <cstdint>

#include "simulator/analysis/life_kernels.h"

namespace enhance {

// P(more than n pieces lost, and the n + 1 losses within `coke`): the pieces budget binds.
double piecesBindBound(const LifeKernels& lives, int64_t coke, int64_t n);

// P(at most n pieces lost, and more than `coke` spent): the coke budget binds.
double cokeBindsBound(const LifeKernels& lives, int64_t coke, int64_t n);

// P(reach with at most n pieces lost), whatever the coke.
double chanceWithinLosses(const LifeKernels& lives, int64_t n);

}  // namespace enhance
