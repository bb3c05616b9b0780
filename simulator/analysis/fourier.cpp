#include "simulator/analysis/fourier.h"

#include <algorithm>
#include <utility>

#include "simulator/analysis/repeatable_math.h"

namespace enhance {

FourierTable fourierTable(int64_t length) {
  FourierTable t{length, std::vector<std::complex<double>>(static_cast<size_t>(length / 2))};
  for (int64_t k = 0; k < length / 2; ++k) t.roots[static_cast<size_t>(k)] = rootOfUnity(k, length);
  return t;
}

void fourierTransform(const FourierTable& table, std::complex<double>* x) {
  const int64_t n = table.length;
  for (int64_t i = 1, j = 0; i < n; ++i) {
    int64_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Each root once per stage, the blocks that use it inner: the roots table read in order.
  double* v = reinterpret_cast<double*>(x);
  for (int64_t half = 1; half < n; half *= 2) {
    const int64_t stride = n / (2 * half);
    for (int64_t k = 0; k < half; ++k) {
      const double wr = table.roots[static_cast<size_t>(k * stride)].real();
      const double wi = table.roots[static_cast<size_t>(k * stride)].imag();
      for (int64_t at = 2 * k; at < 2 * n; at += 4 * half) {
        double* a = v + at;
        double* b = v + at + 2 * half;
        const double br = b[0] * wr - b[1] * wi;
        const double bi = b[0] * wi + b[1] * wr;
        b[0] = a[0] - br;
        b[1] = a[1] - bi;
        a[0] += br;
        a[1] += bi;
      }
    }
  }
}

RootsOfUnity rootsOfUnity(int64_t length) {
  RootsOfUnity r{length, 0, {}, {}};
  while ((int64_t{1} << (2 * r.lowBits)) < length) ++r.lowBits;
  const int64_t low = std::min<int64_t>(int64_t{1} << r.lowBits, length);
  r.low.resize(static_cast<size_t>(low));
  for (int64_t m = 0; m < low; ++m) r.low[static_cast<size_t>(m)] = rootOfUnity(m, length);
  r.high.resize(static_cast<size_t>((length + low - 1) / low));
  for (int64_t h = 0; h < static_cast<int64_t>(r.high.size()); ++h)
    r.high[static_cast<size_t>(h)] = rootOfUnity(h * low, length);
  return r;
}

}  // namespace enhance
