// The roots of unity and e^x that round alike everywhere, against the C library's long double
// sine, cosine and exponential (64 bits where the build runs them: another method, finer).
#include "simulator/analysis/repeatable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace enhance {
namespace {

TEST(RepeatableMath, RootsOfUnityAreWithinAnUlp) {
  // Every root of a short length, and a stride through a long one; a root lies on the unit
  // circle, so an ulp of the largest part, 2^-53, measures both parts.
  const struct {
    int64_t length;
    int64_t stride;
  } cases[] = {{1, 1}, {2, 1}, {8, 1}, {4096, 1}, {int64_t{1} << 22, 997}};
  for (const auto& c : cases)
    for (int64_t k = 0; k < c.length; k += c.stride) {
      const std::complex<double> root = rootOfUnity(k, c.length);
      const long double angle = 2 * std::numbers::pi_v<long double> * static_cast<long double>(k) /
                                static_cast<long double>(c.length);
      EXPECT_LE(std::fabs(root.real() - std::cos(angle)), 0x1p-53L) << k << " of " << c.length;
      EXPECT_LE(std::fabs(root.imag() - std::sin(angle)), 0x1p-53L) << k << " of " << c.length;
    }
  // The quarter turns are exact, and a turn and more is the same root.
  EXPECT_EQ(rootOfUnity(0, 16), std::complex<double>(1.0, 0.0));
  EXPECT_EQ(rootOfUnity(4, 16), std::complex<double>(0.0, 1.0));
  EXPECT_EQ(rootOfUnity(8, 16), std::complex<double>(-1.0, 0.0));
  EXPECT_EQ(rootOfUnity(12, 16), std::complex<double>(0.0, -1.0));
  EXPECT_EQ(rootOfUnity(16 + 3, 16), rootOfUnity(3, 16));
}

TEST(RepeatableMath, ExpIsWithinAnUlp) {
  // From e^-700 to e^700, the range the sums by generating functions use and far beyond, and
  // about 0, where the reduction leaves x as it is.
  for (int32_t i = -70000; i <= 70000; i += 7) {
    const double x = i / 100.0 + 1e-7 * (i % 13);
    const long double exact = std::exp(static_cast<long double>(x));
    const long double ulp = std::nextafter(static_cast<double>(exact), INFINITY) -
                            static_cast<double>(exact);
    EXPECT_LE(std::fabs(repeatableExp(x) - exact), ulp) << x;
  }
  for (const double x : {0.0, 1e-300, -1e-17, 1e-9, -0.34657359027997264})
    EXPECT_LE(std::fabs(repeatableExp(x) - std::exp(static_cast<long double>(x))),
              std::nextafter(std::exp(x), INFINITY) - std::exp(x))
        << x;
}

}  // namespace
}  // namespace enhance
