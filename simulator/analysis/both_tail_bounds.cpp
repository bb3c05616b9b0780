#include "simulator/analysis/both_tail_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace enhance {
namespace {

using Real = long double;
constexpr Real kInfinite = std::numeric_limits<Real>::infinity();
constexpr Real kLeastNormal = std::numeric_limits<Real>::min();

// log x for any positive long double. Some C libraries take long double's log through double's
// (Emscripten's), where x below 1e-308 would read as 0: the exponent is split off first.
Real logOf(Real x) {
  int exponent = 0;
  const Real fraction = std::frexp(x, &exponent);
  return std::log(fraction) + static_cast<Real>(exponent) * std::numbers::ln2_v<Real>;
}

Real sumAt(const Real* density, int64_t length, Real t) {
  const Real step = std::exp(t);
  Real z = 1.0L;
  Real sum = 0.0L;
  for (int64_t c = 0; c < length; ++c, z *= step) sum += z * density[c];
  // Underflow loses at most `length` terms below the least normal number: nothing beside a sum
  // this large. Else each such term counts as that number, so that the sum stays an upper bound,
  // as a Chernoff bound needs, and never reads as 0 for a life that happens.
  if (sum >= kLeastNormal * 0x1p64L * static_cast<Real>(length)) return sum;
  z = 1.0L;
  sum = 0.0L;
  for (int64_t c = 0; c < length; ++c, z *= step) {
    const Real term = z * density[c];
    sum += term < kLeastNormal && density[c] != 0.0L ? kLeastNormal : term;
  }
  return sum;
}

LivesAt livesAt(const LifeKernels& k, Real t) {
  const int32_t r = k.replacements;
  LivesAt a{r, std::vector<Real>(static_cast<size_t>(r)), sumAt(k.reachOf(0), k.length, t),
            std::vector<Real>(static_cast<size_t>(r * r)), std::vector<Real>(static_cast<size_t>(r))};
  for (int32_t i = 0; i < r; ++i) {
    a.lossFirst[static_cast<size_t>(i)] = sumAt(k.lossOf(0, i), k.length, t);
    a.reach[static_cast<size_t>(i)] = sumAt(k.reachOf(1 + i), k.length, t);
    for (int32_t j = 0; j < r; ++j)
      a.loss[static_cast<size_t>(i * r + j)] = sumAt(k.lossOf(1 + i, j), k.length, t);
  }
  return a;
}

const LivesAt& livesAt(const LifeKernels& k, Real t, LivesAtCache& cache) {
  const auto found = cache.find(t);
  if (found != cache.end()) return found->second;
  return cache.emplace(t, livesAt(k, t)).first->second;
}

std::vector<Real> product(int32_t r, const std::vector<Real>& a, const std::vector<Real>& b) {
  std::vector<Real> out(static_cast<size_t>(r * r), 0.0L);
  for (int32_t i = 0; i < r; ++i)
    for (int32_t k = 0; k < r; ++k)
      for (int32_t j = 0; j < r; ++j)
        out[static_cast<size_t>(i * r + j)] +=
            a[static_cast<size_t>(i * r + k)] * b[static_cast<size_t>(k * r + j)];
  return out;
}

// Divides by the largest entry and returns its logarithm: powers in the billions neither
// overflow nor underflow.
Real normalise(std::vector<Real>& v) {
  Real largest = 0.0L;
  for (const Real x : v) largest = std::max(largest, x);
  if (largest == 0.0L) return -kInfinite;
  for (Real& x : v) x /= largest;
  return logOf(largest);
}

// log of (first life's losses)(a life's losses)^n 1.
Real logLosses(const LivesAt& a, int64_t n) {
  const int32_t r = a.r;
  std::vector<Real> v = a.lossFirst;
  Real logV = normalise(v);
  std::vector<Real> base = a.loss;
  Real logBase = normalise(base);
  for (; n > 0 && logV > -kInfinite; n >>= 1) {
    if (n & 1) {
      std::vector<Real> next(static_cast<size_t>(r), 0.0L);
      for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < r; ++j)
          next[static_cast<size_t>(j)] += v[static_cast<size_t>(i)] * base[static_cast<size_t>(i * r + j)];
      v = next;
      logV += logBase + normalise(v);
    }
    if (n > 1) {
      base = product(r, base, base);
      logBase = 2 * logBase + normalise(base);
    }
  }
  Real sum = 0.0L;
  for (const Real x : v) sum += x;
  return logV + logOf(sum);
}

// H_n(z) = reach first + (first life's losses)(1 + A + ... + A^(n-1))(reach), by doubling.
Real reachWithin(const LivesAt& a, int64_t n) {
  const int32_t r = a.r;
  if (r == 0 || n == 0) return a.reachFirst;
  std::vector<Real> power(static_cast<size_t>(r * r), 0.0L), sum(power);
  for (int32_t i = 0; i < r; ++i) power[static_cast<size_t>(i * r + i)] = 1.0L;
  for (int32_t bit = 62; bit >= 0; --bit) {
    const std::vector<Real> ps = product(r, power, sum);
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += ps[i];
    power = product(r, power, power);
    if (((n >> bit) & 1) == 0) continue;
    sum = product(r, a.loss, sum);
    for (int32_t i = 0; i < r; ++i) sum[static_cast<size_t>(i * r + i)] += 1.0L;
    power = product(r, a.loss, power);
  }
  Real h = a.reachFirst;
  for (int32_t i = 0; i < r; ++i)
    for (int32_t j = 0; j < r; ++j)
      h += a.lossFirst[static_cast<size_t>(i)] * sum[static_cast<size_t>(i * r + j)] *
           a.reach[static_cast<size_t>(j)];
  return h;
}

// The least of a convex function of t over [low, high]: a scan of doubling steps from the end
// at 0, then golden sections about the best; or the first value found that is `enough`, as any
// t gives a bound and the caller asks only whether the bound is small enough.
template <typename F, typename Enough>
Real leastOver(Real high, F logBound, Enough enough) {
  Real bestT = 0.0L;
  Real best = logBound(0.0L);
  if (enough(best)) return best;
  Real below = 0.0L, above = 0.0L;
  Real previous = 0.0L;
  for (Real t = high * 0x1p-60L; std::fabs(t) <= std::fabs(high); t *= 2) {
    const Real f = logBound(t);
    if (enough(f)) return f;
    if (f < best) {
      best = f;
      bestT = t;
      below = previous;
      above = 2 * t;
    }
    previous = t;
  }
  if (bestT == 0.0L) return best;
  above = std::fabs(above) > std::fabs(high) ? high : above;
  for (int32_t i = 0; i < 60; ++i) {
    const Real a = below + 0.382L * (above - below);
    const Real b = below + 0.618L * (above - below);
    const Real fa = logBound(a);
    if (enough(fa)) return fa;
    const Real fb = logBound(b);
    if (enough(fb)) return fb;
    if (fa < best) best = fa;
    if (fb < best) best = fb;
    if (fa < fb)
      above = b;
    else
      below = a;
  }
  return best;
}

// The bound at a log, with what the caller adds.
double boundPlus(Real logBound, double added) {
  return static_cast<double>(std::exp(std::min(logBound, 0.0L))) + added;
}

}  // namespace

double piecesBindBound(const LifeKernels& lives, int64_t coke, int64_t n, double added,
                       double enough, LivesAtCache& cache) {
  if (lives.replacements == 0) return added;
  const Real c = static_cast<Real>(coke);
  const Real least = leastOver(
      -64.0L,
      [&](Real t) {
        // The losses can happen (the caller asks only then): a product that underflowed to
        // nothing tells nothing.
        const Real f = logLosses(livesAt(lives, t, cache), n) - t * c;
        return std::isnan(f) || f == -kInfinite ? kInfinite : f;
      },
      [&](Real f) { return boundPlus(f, added) <= enough; });
  return boundPlus(least, added);
}

double cokeBindsBound(const LifeKernels& lives, int64_t coke, int64_t n, double added,
                      double enough, LivesAtCache& cache) {
  const Real c = static_cast<Real>(coke);
  // z^c stays within long double's range over the densities.
  const Real high = 11000.0L / static_cast<Real>(std::max<int64_t>(lives.length, 1));
  const Real least = leastOver(
      high,
      [&](Real t) {
        const Real h = reachWithin(livesAt(lives, t, cache), n);
        return std::isfinite(h) && h > 0.0L ? logOf(h) - t * c
               : h == 0.0L                  ? -kInfinite
                                            : kInfinite;
      },
      [&](Real f) { return boundPlus(f, added) <= enough; });
  return boundPlus(least, added);
}

double chanceWithinLosses(const LifeKernels& lives, int64_t n) {
  return static_cast<double>(std::min(reachWithin(livesAt(lives, 0.0L), n), 1.0L));
}

}  // namespace enhance
