// The chance within a coke budget C and at most n lost pieces, from the lives' densities by their
// generating functions. With a(c), b(c) the densities of a life that loses or reaches, and a0, b0
// those of the first life, the set reaches at coke c with at most n losses with the density
//   h = b0 + a0 * (sum of a^k, k < n) * b   (* the convolution; matrices of them when lost
//                                            pieces may start at several states),
// whose generating function H(z) is a closed form in those of the lives at each z. Its sum up to
// C is read off N points of the circle |z| = theta: the points see h(c) + h(c + N) theta^N + ...,
// so with N >= 8(C + 1) and theta^N = kTransformAliasing the sum is off by at most that much,
// and the division by theta^c that it takes magnifies its roundings at most e^4 (about 56) times.
#pragma once

#include <cstdint>

#include "simulator/analysis/life_kernels.h"

namespace enhance {

inline constexpr double kTransformAliasing = 1e-14;
// Its logarithm written out, not left to a C library's log: the same bits everywhere.
inline constexpr double kLogTransformAliasing = -32.23619130191664;

// chances[i]: within `coke` and at most losses[i] lost pieces, losses ascending and >= 0.
void chancesWithinByTransform(const LifeKernels& lives, int64_t coke, const int64_t* losses,
                              int32_t rows, double* chances);

}  // namespace enhance
