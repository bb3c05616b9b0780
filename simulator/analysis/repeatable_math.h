// Roots of unity and e^x from additions and multiplications alone, so that they round alike on
// every platform: the C libraries' sin, cos and exp differ in their last bits (Emscripten's from
// glibc's), and the sums by generating functions magnify such a bit some thousandfold, which
// would part the page's figures from the command line's. Each is within an ulp.
#pragma once

#include <complex>
#include <cstdint>

namespace enhance {

// e^(2 pi i k / n), n a power of two.
std::complex<double> rootOfUnity(int64_t k, int64_t n);

// e^x for |x| <= 700.
double repeatableExp(double x);

}  // namespace enhance
