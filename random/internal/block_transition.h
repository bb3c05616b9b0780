// The block recursion as a linear map T over GF(2): one step takes the 156 blocks of the state as
// a window of consecutive blocks of the generator's block sequence and moves it on by one block.
// A refill is 156 steps, so for a polynomial q, q(T) applied to a state is a jump when q is
// x^(156 k) reduced modulo a polynomial that T satisfies.
#pragma once

#include <cstdint>

#include "random/internal/gf2_polynomial.h"
#include "random/sfmt.h"

namespace enhance::internal {

inline constexpr int kStateBits = 32 * kStateWords;

// state = q(T) state, with state in the layout of RandomGenerator::state: one block step per
// coefficient of q and one addition of a state per eight coefficients.
void applyToState(const Gf2Polynomial& q, uint32_t* state);

// Arithmetic modulo the characteristic polynomial of T, made on first use from the checked-in
// polynomial (safe from several threads). It has the state's full 19968 bits of degree, so T
// satisfies it on every state: also on the part of a state that lies off the generator's long
// period, which a factor of degree 19937 alone would leave out of a jump.
const Gf2Modulus& transitionModulus();

// The characteristic polynomial of T as checked in (step_polynomial.inc): a constant of the
// generator, so no process spends the 10 ms of finding it.
Gf2Polynomial builtInTransitionPolynomial();

// The same worked out afresh, as the minimal polynomial of one bit of the block sequence
// (Berlekamp-Massey, about 10 ms): what the checked-in one is made from and tested against.
Gf2Polynomial findTransitionPolynomial();

}  // namespace enhance::internal
