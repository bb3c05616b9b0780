// Polynomials over GF(2), for jumping the generator ahead: finding the polynomial its block
// recursion satisfies and raising x to large powers modulo it.
#pragma once

#include <cstdint>
#include <vector>

namespace enhance::internal {

// The coefficient of x^i is bit i % 64 of word i / 64. Words above the degree may be absent or
// zero.
using Gf2Polynomial = std::vector<uint64_t>;

// -1 for the zero polynomial.
int degreeOf(const Gf2Polynomial& p);

// The monic polynomial m of least degree with sum_i m_i s(n + i) = 0 for every n, from the first
// `count` bits s(0), s(1), ... (packed as above). Exact when count is at least twice its degree
// (Berlekamp-Massey).
Gf2Polynomial minimalPolynomial(const std::vector<uint64_t>& bits, int count);

// Arithmetic modulo a fixed polynomial of degree 8 or more, with a table that reduces a product
// eight coefficients at a time.
struct Gf2Modulus {
  Gf2Polynomial polynomial;
  int degree;
  int tableBase;   // the degree rounded up to a multiple of 8
  int entryWords;  // words per table entry
  // Entry u: the multiple of the polynomial whose coefficients tableBase .. tableBase + 7 are the
  // bits of u and whose others lie below the degree.
  std::vector<uint64_t> table;
};

Gf2Modulus makeModulus(const Gf2Polynomial& polynomial);

// x^exponent modulo m, of degree below m.degree.
Gf2Polynomial xPowerModulo(const Gf2Modulus& m, uint64_t exponent);

}  // namespace enhance::internal
