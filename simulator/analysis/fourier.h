// The discrete Fourier transform of a power-of-two length, in place: x[q] <- sum_c x[c]
// e^(2 pi i q c / n). Plain radix 2; the roots come from a table computed once per length, each
// root on its own (repeatable_math.h), so that no rounding builds up along the table.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace enhance {

// A product without the checks for infinities that std::complex's operator* makes a call.
inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

struct FourierTable {
  int64_t length;
  std::vector<std::complex<double>> roots;  // e^(2 pi i k / length), k < length / 2
};

FourierTable fourierTable(int64_t length);

void fourierTransform(const FourierTable& table, std::complex<double>* x);

// e^(2 pi i m / n) for every m < n from two short tables: the root for m is the product of one
// entry of each, so a root of a length too large to tabulate costs one multiplication.
struct RootsOfUnity {
  int64_t length;
  int32_t lowBits;
  std::vector<std::complex<double>> low;   // m < 2^lowBits
  std::vector<std::complex<double>> high;  // (m >> lowBits) << lowBits

  std::complex<double> at(uint64_t m) const {
    m &= static_cast<uint64_t>(length - 1);
    return times(high[static_cast<size_t>(m >> lowBits)],
                 low[static_cast<size_t>(m & ((uint64_t{1} << lowBits) - 1))]);
  }
};

RootsOfUnity rootsOfUnity(int64_t length);

}  // namespace enhance
