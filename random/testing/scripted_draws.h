// Makes a generator hand out chosen uniforms, so tests can script each attempt or sampler draw.
// Test support: it writes the record directly, which only code in random/ does.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "random/sfmt.h"

namespace enhance::testing {

// Draws are multiples of 2^-53: the smallest one at or above p fails an attempt whose success
// chance is p, the one below it succeeds.
inline double firstFailingDraw(double p) {
  return std::ceil(p * 0x1p53) * 0x1p-53;
}
inline double justBelow(double p) {
  return firstFailingDraw(p) - 0x1p-53;
}

// Up to 311 draws, served from the current state without a refill.
inline void scriptDraws(RandomGenerator& g, std::initializer_list<double> draws) {
  seedWithInteger(g, 1);
  g.index = 2;  // 0 would mean "never seeded"
  int word = 2;
  for (double u : draws) {
    const uint64_t bits = static_cast<uint64_t>(u * 0x1p53);
    g.state[word++] = static_cast<uint32_t>(bits << 11);  // x: its low 11 bits are dropped
    g.state[word++] = static_cast<uint32_t>(bits >> 21);  // y
  }
}

// Draws taken since scriptDraws.
inline int drawsTaken(const RandomGenerator& g) {
  return (g.index - 2) / 2;
}

}  // namespace enhance::testing
