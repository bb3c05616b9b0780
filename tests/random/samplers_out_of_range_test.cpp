// Parameters outside a distribution's range: every call returns, with the documented value,
// and takes the documented number of draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "random/samplers.h"
#include "random/testing/scripted_words.h"

namespace enhance {
namespace {

using testing::wordsDrawnBy;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Selects how a row's result is checked. kNotFinite accepts an infinity or NaN. kAnything checks
// only the number of draws.
enum class Outcome { kIsNaN, kExactly, kInfinite, kNotFinite, kFinite, kAnything };

// One row of kCalls. Samplers that return integers are wrapped so that every row yields a double.
struct OutOfRangeCall {
  const char* what;
  double (*call)(RandomGenerator&);
  Outcome outcome;
  double value;  // for kExactly
  int draws;     // uniforms taken (nextBoundedInt takes none here); -1: any
};

// Invalid gamma and t parameters give NaN without drawing, while gamma 0 gives 0 after one cycle
// of three uniforms. Invalid geometric probabilities give -1 without drawing, and p = 1 gives 0
// after one draw. Binomial always takes n draws and counts u < p, so a NaN or -inf p counts 0 and
// p = 2 counts all 5. Poisson at 709.79 and above gives -1 with no draw (709.78 is accepted in the
// draws test), and NaN or negative means give 0 after one draw. For t at 1e-300, 2^16 + 1
// chi-squares of three uniforms each come out 0, then a normal takes two more uniforms, and
// dividing by sqrt(0) gives an infinity.
const OutOfRangeCall kCalls[] = {
    {"bounded int INT32_MIN", [](RandomGenerator& g) { return 1.0 * nextBoundedInt(g, INT32_MIN); },
     Outcome::kExactly, 0, 0},

    {"gamma NaN", [](RandomGenerator& g) { return sampleGamma(g, kNaN); }, Outcome::kIsNaN, 0, 0},
    {"gamma -1", [](RandomGenerator& g) { return sampleGamma(g, -1); }, Outcome::kIsNaN, 0, 0},
    {"gamma -1e-300", [](RandomGenerator& g) { return sampleGamma(g, -1e-300); }, Outcome::kIsNaN,
     0, 0},
    {"gamma -inf", [](RandomGenerator& g) { return sampleGamma(g, -kInf); }, Outcome::kIsNaN, 0, 0},
    {"gamma 0", [](RandomGenerator& g) { return sampleGamma(g, 0.0); }, Outcome::kExactly, 0, 3},
    {"gamma -0", [](RandomGenerator& g) { return sampleGamma(g, -0.0); }, Outcome::kExactly, 0, 3},
    {"gamma +inf", [](RandomGenerator& g) { return sampleGamma(g, kInf); }, Outcome::kNotFinite, 0,
     -1},
    {"gamma 1e300", [](RandomGenerator& g) { return sampleGamma(g, 1e300); }, Outcome::kAnything, 0,
     -1},

    {"chi-square NaN", [](RandomGenerator& g) { return sampleChiSquare(g, kNaN); }, Outcome::kIsNaN,
     0, 0},
    {"chi-square -2", [](RandomGenerator& g) { return sampleChiSquare(g, -2); }, Outcome::kIsNaN, 0,
     0},
    {"chi-square 0", [](RandomGenerator& g) { return sampleChiSquare(g, 0); }, Outcome::kExactly, 0,
     3},
    {"chi-square +inf", [](RandomGenerator& g) { return sampleChiSquare(g, kInf); },
     Outcome::kNotFinite, 0, -1},

    {"beta NaN, 1", [](RandomGenerator& g) { return sampleBeta(g, kNaN, 1); }, Outcome::kIsNaN, 0,
     -1},
    {"beta 1, -1", [](RandomGenerator& g) { return sampleBeta(g, 1, -1); }, Outcome::kIsNaN, 0, -1},
    {"beta 0, 0", [](RandomGenerator& g) { return sampleBeta(g, 0, 0); }, Outcome::kIsNaN, 0, 6},
    {"beta +inf, +inf", [](RandomGenerator& g) { return sampleBeta(g, kInf, kInf); },
     Outcome::kAnything, 0, -1},

    {"F -1, 2", [](RandomGenerator& g) { return sampleFDistribution(g, -1, 2); }, Outcome::kIsNaN,
     0, -1},
    {"F 2, NaN", [](RandomGenerator& g) { return sampleFDistribution(g, 2, kNaN); },
     Outcome::kIsNaN, 0, -1},
    {"F 0, 0", [](RandomGenerator& g) { return sampleFDistribution(g, 0, 0); }, Outcome::kIsNaN, 0,
     6},
    {"F +inf, +inf", [](RandomGenerator& g) { return sampleFDistribution(g, kInf, kInf); },
     Outcome::kAnything, 0, -1},

    {"t NaN", [](RandomGenerator& g) { return sampleStudentT(g, kNaN); }, Outcome::kIsNaN, 0, 0},
    {"t -1", [](RandomGenerator& g) { return sampleStudentT(g, -1); }, Outcome::kIsNaN, 0, 0},
    {"t 0", [](RandomGenerator& g) { return sampleStudentT(g, 0); }, Outcome::kIsNaN, 0, 0},
    {"t -0", [](RandomGenerator& g) { return sampleStudentT(g, -0.0); }, Outcome::kIsNaN, 0, 0},
    {"t -inf", [](RandomGenerator& g) { return sampleStudentT(g, -kInf); }, Outcome::kIsNaN, 0, 0},
    // In range, but its chi-square is always 0: the redraws stop.
    {"t 1e-300", [](RandomGenerator& g) { return sampleStudentT(g, 1e-300); }, Outcome::kInfinite,
     0, 3 * ((1 << 16) + 1) + 2},
    {"t +inf", [](RandomGenerator& g) { return sampleStudentT(g, kInf); }, Outcome::kFinite, 0, -1},

    {"Weibull 0", [](RandomGenerator& g) { return sampleWeibull(g, 0); }, Outcome::kAnything, 0, 1},
    {"Weibull -1", [](RandomGenerator& g) { return sampleWeibull(g, -1); }, Outcome::kAnything, 0,
     1},
    {"Weibull NaN", [](RandomGenerator& g) { return sampleWeibull(g, kNaN); }, Outcome::kIsNaN, 0,
     1},
    {"Weibull +inf", [](RandomGenerator& g) { return sampleWeibull(g, kInf); }, Outcome::kExactly,
     1, 1},
    {"Weibull -inf", [](RandomGenerator& g) { return sampleWeibull(g, -kInf); }, Outcome::kExactly,
     1, 1},

    {"power -1", [](RandomGenerator& g) { return samplePowerFunction(g, -1); }, Outcome::kExactly,
     0, 1},
    {"power -2", [](RandomGenerator& g) { return samplePowerFunction(g, -2); }, Outcome::kAnything,
     0, 1},
    {"power NaN", [](RandomGenerator& g) { return samplePowerFunction(g, kNaN); }, Outcome::kIsNaN,
     0, 1},
    {"power +inf", [](RandomGenerator& g) { return samplePowerFunction(g, kInf); },
     Outcome::kExactly, 1, 1},
    {"power -inf", [](RandomGenerator& g) { return samplePowerFunction(g, -kInf); },
     Outcome::kExactly, 1, 1},

    {"geometric 0", [](RandomGenerator& g) { return static_cast<double>(sampleGeometric(g, 0)); },
     Outcome::kExactly, -1, 0},
    {"geometric -0.5",
     [](RandomGenerator& g) { return static_cast<double>(sampleGeometric(g, -0.5)); },
     Outcome::kExactly, -1, 0},
    {"geometric 1e-300",
     [](RandomGenerator& g) { return static_cast<double>(sampleGeometric(g, 1e-300)); },
     Outcome::kExactly, -1, 0},
    {"geometric 1.5",
     [](RandomGenerator& g) { return static_cast<double>(sampleGeometric(g, 1.5)); },
     Outcome::kExactly, -1, 0},
    {"geometric NaN",
     [](RandomGenerator& g) { return static_cast<double>(sampleGeometric(g, kNaN)); },
     Outcome::kExactly, -1, 0},
    {"geometric +inf",
     [](RandomGenerator& g) { return static_cast<double>(sampleGeometric(g, kInf)); },
     Outcome::kExactly, -1, 0},
    {"geometric -inf",
     [](RandomGenerator& g) { return static_cast<double>(sampleGeometric(g, -kInf)); },
     Outcome::kExactly, -1, 0},
    {"geometric 1", [](RandomGenerator& g) { return static_cast<double>(sampleGeometric(g, 1)); },
     Outcome::kExactly, 0, 1},

    {"binomial 5, NaN", [](RandomGenerator& g) { return 1.0 * sampleBinomial(g, 5, kNaN); },
     Outcome::kExactly, 0, 5},
    {"binomial 5, 2", [](RandomGenerator& g) { return 1.0 * sampleBinomial(g, 5, 2); },
     Outcome::kExactly, 5, 5},
    {"binomial 5, -inf", [](RandomGenerator& g) { return 1.0 * sampleBinomial(g, 5, -kInf); },
     Outcome::kExactly, 0, 5},
    {"binomial INT32_MIN, 0.5",
     [](RandomGenerator& g) { return 1.0 * sampleBinomial(g, INT32_MIN, 0.5); }, Outcome::kExactly,
     0, 0},

    {"Poisson 709.79", [](RandomGenerator& g) { return 1.0 * samplePoisson(g, 709.79); },
     Outcome::kExactly, -1, 0},
    {"Poisson 1e300", [](RandomGenerator& g) { return 1.0 * samplePoisson(g, 1e300); },
     Outcome::kExactly, -1, 0},
    {"Poisson +inf", [](RandomGenerator& g) { return 1.0 * samplePoisson(g, kInf); },
     Outcome::kExactly, -1, 0},
    {"Poisson NaN", [](RandomGenerator& g) { return 1.0 * samplePoisson(g, kNaN); },
     Outcome::kExactly, 0, 1},
    {"Poisson -5", [](RandomGenerator& g) { return 1.0 * samplePoisson(g, -5); }, Outcome::kExactly,
     0, 1},
    {"Poisson -inf", [](RandomGenerator& g) { return 1.0 * samplePoisson(g, -kInf); },
     Outcome::kExactly, 0, 1},
};

// Each row runs 20 times on one generator, so the draw counts must hold whatever earlier rows left
// in the stream.
TEST(SamplersOutOfRange, EveryCallReturnsAsDocumented) {
  auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, 404);
  for (const OutOfRangeCall& c : kCalls) {
    for (int repeat = 0; repeat < 20; ++repeat) {
      g->hasSpareNormal = 0;  // so that normals always draw
      double result = 0;
      // wordsDrawnBy counts 32-bit words, not uniforms.
      const int words = wordsDrawnBy(*g, [&](RandomGenerator& r) { result = c.call(r); });
      if (c.draws >= 0) {
        // Each uniform takes two words, so a row expecting 3 draws expects 6 words.
        EXPECT_EQ(words, 2 * c.draws) << c.what;
      }
      switch (c.outcome) {
        case Outcome::kIsNaN:
          EXPECT_TRUE(std::isnan(result)) << c.what << " gave " << result;
          break;
        case Outcome::kExactly:
          EXPECT_EQ(result, c.value) << c.what;
          break;
        case Outcome::kInfinite:
          EXPECT_TRUE(std::isinf(result)) << c.what << " gave " << result;
          break;
        case Outcome::kNotFinite:
          EXPECT_FALSE(std::isfinite(result)) << c.what << " gave " << result;
          break;
        case Outcome::kFinite:
          EXPECT_TRUE(std::isfinite(result)) << c.what << " gave " << result;
          break;
        // Used where only the number of draws is fixed, such as Weibull at 0 or -1 and gamma at
        // 1e300.
        case Outcome::kAnything:
          break;
      }
    }
  }
}

// Any correlation outside [-1, 1], and NaN or an infinity, must set both outputs to NaN. The draw
// count is not checked here.
TEST(SamplersOutOfRange, CorrelationOutsideMinusOneToOneGivesNaNs) {
  auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, 405);
  for (double rho : {2.0, -2.0, kNaN, kInf, -kInf}) {
    for (int repeat = 0; repeat < 20; ++repeat) {
      double first = 0;
      double second = 0;
      sampleCorrelatedNormalPair(*g, rho, first, second);
      EXPECT_TRUE(std::isnan(first)) << rho;
      EXPECT_TRUE(std::isnan(second)) << rho;
    }
  }
}

}  // namespace
}  // namespace enhance
