#include "simulator/analysis/both_transform.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "simulator/analysis/compensated_sum.h"
#include "simulator/analysis/fourier.h"
#include "simulator/analysis/repeatable_math.h"

namespace enhance {
namespace {

using Complex = std::complex<double>;

// Square matrices of side r, row-major, in caller-owned storage.
void multiply(int32_t r, const Complex* a, const Complex* b, Complex* out) {
  for (int32_t i = 0; i < r; ++i)
    for (int32_t j = 0; j < r; ++j) {
      Complex sum = 0.0;
      for (int32_t k = 0; k < r; ++k) sum += times(a[i * r + k], b[k * r + j]);
      out[i * r + j] = sum;
    }
}

void setIdentity(int32_t r, Complex* m, double scale) {
  for (int32_t i = 0; i < r * r; ++i) m[i] = 0.0;
  for (int32_t i = 0; i < r; ++i) m[i * r + i] = scale;
}

// A^g and 1 + A + ... + A^(g - 1) by doubling: the pair for m gives the pair for 2m and m + 1.
struct PowerAndSum {
  int32_t r;
  std::vector<Complex> power, sum, scratch;

  void of(const Complex* a, int64_t g) {
    const int32_t n = r * r;
    setIdentity(r, power.data(), 1.0);
    setIdentity(r, sum.data(), 0.0);
    Complex* t = scratch.data();
    for (int32_t bit = 62; bit >= 0; --bit) {
      // S(2m) = S(m) + A^m S(m); A^2m = A^m A^m.
      multiply(r, power.data(), sum.data(), t);
      for (int32_t i = 0; i < n; ++i) sum[static_cast<size_t>(i)] += t[i];
      multiply(r, power.data(), power.data(), t);
      std::copy_n(t, n, power.data());
      if (((g >> bit) & 1) == 0) continue;
      // S(m + 1) = 1 + A S(m); A^(m+1) = A A^m.
      multiply(r, a, sum.data(), t);
      setIdentity(r, sum.data(), 1.0);
      for (int32_t i = 0; i < n; ++i) sum[static_cast<size_t>(i)] += t[i];
      multiply(r, a, power.data(), t);
      std::copy_n(t, n, power.data());
    }
  }
};

// The scalar case, one place a lost piece's replacement can start: the machine's own.
void powerAndSum(Complex a, int64_t g, Complex* power, Complex* sum) {
  Complex p = 1.0;
  Complex s = 0.0;
  int32_t bit = 62;
  while (bit >= 0 && ((g >> bit) & 1) == 0) --bit;
  for (; bit >= 0; --bit) {
    s += times(p, s);
    p = times(p, p);
    if (((g >> bit) & 1) == 0) continue;
    s = 1.0 + times(a, s);
    p = times(a, p);
  }
  *power = p;
  *sum = s;
}

// a / b, b never 0 here (|b| >= 1/theta - 1): without std::complex's checks for infinities.
Complex over(Complex a, Complex b) {
  const double norm = b.real() * b.real() + b.imag() * b.imag();
  return times(a, std::conj(b)) / norm;
}

int64_t powerOfTwoAtLeast(int64_t n) {
  int64_t p = 1;
  while (p < n) p *= 2;
  return p;
}

}  // namespace

void chancesWithinByTransform(const LifeKernels& lives, int64_t coke, const int64_t* losses,
                              int32_t rows, double* chances) {
  const int32_t r = lives.replacements;
  const int32_t origins = 1 + r;
  // The kernels: the first life's losses and reach, then each replacement's.
  const int32_t kernels = origins * r + origins;
  const int64_t span = powerOfTwoAtLeast(std::max<int64_t>(lives.length, 2));
  // 8(C + 1) points: the division by theta^c then magnifies the sum's roundings at most e^4 (~56)
  // times, where 4(C + 1) let them grow to some 3000 and past 1e-12.
  const int64_t n = std::max(powerOfTwoAtLeast(8 * (coke + 1)), span);
  const int64_t chunks = n / span;
  const double logTheta = kLogTransformAliasing / static_cast<double>(n);

  const FourierTable table = fourierTable(span);
  const RootsOfUnity roots = rootsOfUnity(n);
  std::vector<double> damping(static_cast<size_t>(lives.length));
  for (int64_t c = 0; c < lives.length; ++c)
    damping[static_cast<size_t>(c)] = repeatableExp(logTheta * static_cast<double>(c));
  // A start that is also where replacements start has the same lives: transformed once.
  int32_t first = 0;
  for (int32_t to = 0; to < r; ++to)
    if (lives.replacement[to] == lives.start) first = 1 + to;
  std::vector<const long double*> density;
  for (int32_t o = 0; o < origins; ++o)
    for (int32_t to = 0; to < r; ++to) density.push_back(lives.lossOf(o == 0 ? first : o, to));
  for (int32_t o = 0; o < origins; ++o) density.push_back(lives.reachOf(o == 0 ? first : o));
  std::vector<int32_t> sameAs(static_cast<size_t>(kernels));
  for (int32_t k = 0; k < kernels; ++k)
    sameAs[static_cast<size_t>(k)] = static_cast<int32_t>(
        std::find(density.begin(), density.end(), density[static_cast<size_t>(k)]) - density.begin());
  std::vector<Complex> spectra(static_cast<size_t>(kernels * span));
  std::vector<CompensatedSum> sums(static_cast<size_t>(rows));

  PowerAndSum step{r, std::vector<Complex>(static_cast<size_t>(r * r)),
                   std::vector<Complex>(static_cast<size_t>(r * r)),
                   std::vector<Complex>(static_cast<size_t>(r * r))};
  std::vector<Complex> matrix(static_cast<size_t>(r * r)), power(matrix), sumSoFar(matrix),
      scratch(matrix), row(static_cast<size_t>(r));
  const double undamp = repeatableExp(-logTheta * static_cast<double>(coke + 1));
  const double inverseTheta = repeatableExp(-logTheta);
  const uint64_t budgetUnits = static_cast<uint64_t>(coke + 1);

  // Points z = theta e^(2 pi i j / N), j = p + chunks q: one transform of length `span` per
  // chunk p gives every q. Conjugate points give conjugate terms: chunks past the middle are
  // the mirror of those before it.
  for (int64_t p = 0; p <= chunks / 2; ++p) {
    const double weight = (p == 0 || 2 * p == chunks) ? 1.0 : 2.0;
    for (int32_t k = 0; k < kernels; ++k) {
      Complex* x = &spectra[static_cast<size_t>(k * span)];
      if (sameAs[static_cast<size_t>(k)] != k) {
        const Complex* same = &spectra[static_cast<size_t>(sameAs[static_cast<size_t>(k)] * span)];
        std::copy(same, same + span, x);
        continue;
      }
      const long double* d = density[static_cast<size_t>(k)];
      for (int64_t c = 0; c < lives.length; ++c)
        x[c] = d[c] == 0.0L ? Complex{}
                            : damping[static_cast<size_t>(c)] * static_cast<double>(d[c]) *
                                 roots.at(static_cast<uint64_t>(p) * static_cast<uint64_t>(c));
      std::fill(x + lives.length, x + span, Complex{});
      fourierTransform(table, x);
    }
    for (int64_t q = 0; q < span; ++q) {
      const uint64_t j = static_cast<uint64_t>(p + chunks * q);
      // The sum of z^-c over c = 0..C: (1 - z^-(C+1)) / (1 - z^-1).
      const Complex back = std::conj(roots.at(j));
      const Complex farBack = undamp * std::conj(roots.at(j * budgetUnits));
      const Complex window = over(1.0 - farBack, 1.0 - inverseTheta * back);
      const auto at = [&](int32_t k) { return spectra[static_cast<size_t>(k * span + q)]; };
      const Complex reachFirst = at(origins * r);
      if (r == 0) {
        for (int32_t i = 0; i < rows; ++i)
          sums[static_cast<size_t>(i)].add(weight * times(reachFirst, window).real());
        continue;
      }
      if (r == 1) {
        const Complex lossFirst = at(0), loss = at(1), reach = at(3);
        Complex pw = 1.0, sum = 0.0, gapPower = 1.0, gapSum = 0.0;
        int64_t had = 0, lastGap = -1;
        for (int32_t i = 0; i < rows; ++i) {
          const int64_t gap = losses[i] - had;
          if (gap > 0) {
            if (gap != lastGap) powerAndSum(loss, gap, &gapPower, &gapSum);
            lastGap = gap;
            sum += times(pw, gapSum);
            pw = times(pw, gapPower);
            had = losses[i];
          }
          const Complex h = reachFirst + times(times(lossFirst, sum), reach);
          sums[static_cast<size_t>(i)].add(weight * times(h, window).real());
        }
        continue;
      }
      for (int32_t a = 0; a < r; ++a)
        for (int32_t b = 0; b < r; ++b) matrix[static_cast<size_t>(a * r + b)] = at((1 + a) * r + b);
      setIdentity(r, power.data(), 1.0);
      setIdentity(r, sumSoFar.data(), 0.0);
      int64_t had = 0;
      for (int32_t i = 0; i < rows; ++i) {
        const int64_t gap = losses[i] - had;
        if (gap > 0) {
          step.of(matrix.data(), gap);
          multiply(r, power.data(), step.sum.data(), scratch.data());
          for (int32_t e = 0; e < r * r; ++e) sumSoFar[static_cast<size_t>(e)] += scratch[static_cast<size_t>(e)];
          multiply(r, power.data(), step.power.data(), scratch.data());
          power = scratch;
          had = losses[i];
        }
        // First life's losses, the sum over the lives between, a replacement's reach.
        Complex h = reachFirst;
        for (int32_t a = 0; a < r; ++a)
          for (int32_t b = 0; b < r; ++b)
            h += times(times(at(a), sumSoFar[static_cast<size_t>(a * r + b)]), at(origins * r + 1 + b));
        sums[static_cast<size_t>(i)].add(weight * times(h, window).real());
      }
    }
  }
  for (int32_t i = 0; i < rows; ++i)
    chances[i] = std::clamp(sums[static_cast<size_t>(i)].value() / static_cast<double>(n), 0.0, 1.0);
}

}  // namespace enhance
