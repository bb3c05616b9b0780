#include "simulator/analysis/repeatable_math.h"

#include <cmath>

namespace enhance {
namespace {

// a * b = hi + lo exactly, by Veltkamp's splitting (no fused multiply-add: not every target
// has one).
struct Exact {
  double hi;
  double lo;
};

Exact split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

Exact exactProduct(double a, double b) {
  const double p = a * b;
  const Exact x = split(a);
  const Exact y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// 1 / i!, each one division of exact doubles, so rounded alike everywhere.
struct InverseFactorials {
  double of[21];
};
constexpr InverseFactorials inverseFactorials() {
  InverseFactorials f{};
  double factorial = 1.0;
  for (int32_t i = 0; i <= 20; ++i) {
    if (i > 0) factorial *= i;
    f.of[i] = 1.0 / factorial;
  }
  return f;
}
constexpr InverseFactorials kInverse = inverseFactorials();

// pi / 2 as hi + lo.
constexpr double kHalfPiHi = 0x1.921fb54442d18p+0;
constexpr double kHalfPiLo = 0x1.1a62633145c07p-54;

// sin and cos of (pi / 2) g for 0 <= g <= 1/2 (angles up to pi / 4): the leading terms carried
// in two parts, the rest (a fifth of them at most) by Taylor's series, cut where the next term is
// below 2^-60.
void sinCosOfQuarterTurns(double g, double* s, double* c) {
  const Exact a = exactProduct(kHalfPiHi, g);
  const double lo = a.lo + kHalfPiLo * g;  // the angle is a.hi + lo
  const Exact square = exactProduct(a.hi, a.hi);
  const double z = square.hi;
  const double zLo = square.lo + 2.0 * a.hi * lo;  // the angle squared is z + zLo
  // sin t = t + t z (-1/3! + z/5! - ... + z^8/19!), cos t = 1 - z/2 + z^2 (1/4! - ... + z^7/18!).
  double sinTail = kInverse.of[19];
  for (int32_t i = 17; i >= 3; i -= 2) sinTail = kInverse.of[i] - z * sinTail;
  double cosTail = kInverse.of[18];
  for (int32_t i = 16; i >= 4; i -= 2) cosTail = kInverse.of[i] - z * cosTail;
  *s = a.hi + (lo - a.hi * z * sinTail);
  const double half = 0.5 * z;
  const double one = 1.0 - half;  // its rounding, exactly: (1 - one) - half
  *c = one + ((((1.0 - one) - half) - 0.5 * zLo) + z * z * cosTail);
}

}  // namespace

std::complex<double> rootOfUnity(int64_t k, int64_t n) {
  // Quarter turns 4k/n, exact in a double; the octant's symmetries bring the angle to pi / 4 or
  // less.
  const int64_t m = ((k % n) + n) % n;
  const double quarters = 4.0 * static_cast<double>(m) / static_cast<double>(n);
  const int32_t quadrant = static_cast<int32_t>(quarters);
  const double f = quarters - quadrant;
  double s = 0.0;
  double c = 0.0;
  if (f <= 0.5) {
    sinCosOfQuarterTurns(f, &s, &c);
  } else {
    sinCosOfQuarterTurns(1.0 - f, &c, &s);
  }
  switch (quadrant) {
    case 0:
      return {c, s};
    case 1:
      return {-s, c};
    case 2:
      return {-c, -s};
    default:
      return {s, -c};
  }
}

double repeatableExp(double x) {
  // x = k ln 2 + r, |r| <= ln 2 / 2: ln 2's first part has zeros enough below it that k times it
  // is exact.
  constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
  constexpr double kLn2Lo = 0x1.ef35793c7673p-45;
  const double k = std::nearbyint(x * 1.4426950408889634);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  // e^r = 1 + r + r^2 (1/2! + r/3! + ... + r^13/15!), cut where the next term is below 2^-60.
  double tail = kInverse.of[15];
  for (int32_t i = 14; i >= 2; --i) tail = kInverse.of[i] + r * tail;
  return std::ldexp(1.0 + (r + r * r * tail), static_cast<int32_t>(k));
}

}  // namespace enhance
