// What each sampler draws, in what order, and what it makes of scripted draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "random/samplers.h"
#include "random/testing/scripted_draws.h"
#include "random/testing/scripted_words.h"

namespace enhance {
namespace {

using testing::drawsTaken;
using testing::scriptDraws;
using testing::scriptWords;
using testing::wordsDrawnBy;
using testing::wordsTaken;

constexpr double kAlmostOne = 1 - 0x1p-53;

std::unique_ptr<RandomGenerator> seeded(uint32_t seed) {
  auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, seed);
  return g;
}

// The value scriptDraws actually serves for u: the multiple of 2^-53 at or below it.
double served(double u) {
  return std::floor(u * 0x1p53) * 0x1p-53;
}

// ---- nextBoundedInt ----

TEST(BoundedInt, NonPositiveBoundReturnsZeroWithoutDrawing) {
  auto g = seeded(1);
  for (int32_t n : {0, -1, INT32_MIN}) {
    scriptWords(*g, {0xFFFFFFFFu});
    EXPECT_EQ(nextBoundedInt(*g, n), 0) << n;
    EXPECT_EQ(wordsTaken(*g), 0) << n;
  }
}

TEST(BoundedInt, PowersOfTwoGiveTheTopBitsOfOneWord) {
  auto g = seeded(1);
  for (int k = 0; k <= 30; ++k) {  // 2^0 = 1: zero from one word
    for (uint32_t word : {0xFFFFFFFFu, 0xDEADBEEFu, 0x80000001u, 0x7FFFFFFFu, 0u}) {
      scriptWords(*g, {word});
      const int32_t expected = k == 0 ? 0 : static_cast<int32_t>(word >> (32 - k));
      EXPECT_EQ(nextBoundedInt(*g, int32_t{1} << k), expected) << "k " << k << " word " << word;
      EXPECT_EQ(wordsTaken(*g), 1) << "k " << k << " word " << word;
    }
  }
}

TEST(BoundedInt, LargestBoundDrawsAgainOnlyForTheTopTwoWords) {
  auto g = seeded(1);
  struct Case {
    uint32_t first, second;
    int32_t value;
    int words;
  };
  const Case cases[] = {
      {0xFFFFFFFDu, 0, 0x7FFFFFFE, 1},
      {0u, 0, 0, 1},
      {0xFFFFFFFEu, 12, 6, 2},
      {0xFFFFFFFFu, 0xFFFFFFFCu, 0x7FFFFFFE, 2},
  };
  for (const Case& c : cases) {
    scriptWords(*g, {c.first, c.second});
    EXPECT_EQ(nextBoundedInt(*g, INT32_MAX), c.value) << c.first;
    EXPECT_EQ(wordsTaken(*g), c.words) << c.first;
  }
}

TEST(BoundedInt, SetupScalesTheBoundJustAboveTwoTo30) {
  struct Case {
    int32_t bound;
    uint32_t scaled;
    int32_t shift;
  };
  const Case cases[] = {
      {1, 0x80000000u, 31},        {2, 0x80000000u, 30},
      {3, 3u << 29, 29},           {6, 3u << 29, 28},
      {52, 52u << 25, 25},         {(1 << 29) + 1, (1u << 30) + 2, 1},
      {1 << 30, 0x80000000u, 1},   {(1 << 30) + 1, (1u << 30) + 1, 0},
      {INT32_MAX, 0x7FFFFFFFu, 0},
  };
  auto g = seeded(1);
  for (const Case& c : cases) {
    nextBoundedInt(*g, c.bound);
    EXPECT_EQ(g->boundCache, c.bound);
    EXPECT_EQ(g->scaledBound, c.scaled) << c.bound;
    EXPECT_EQ(g->boundShift, c.shift) << c.bound;
  }
}

TEST(BoundedInt, ARejectedWordIsUsedUpBeforeDrawingAgain) {
  // Bound 6 scales to 3 * 2^29 (shift 28). A word at or above it leaves r' = r - 3 * 2^29,
  // uniform below 2^29, which is cut into 6 * 2^26, then 6 * 2^24 from what remains, ...
  const uint32_t scaled = 3u << 29;
  struct Case {
    const char* what;
    uint32_t r;  // 31-bit value; the word is r << 1 with the dropped low bit set
    int32_t value;
  };
  const Case cases[] = {
      {"first cut", scaled + (5u << 26) + 7, 5},
      {"second cut", scaled + (6u << 26) + (3u << 24) + 1, 3},
  };
  auto g = seeded(1);
  for (const Case& c : cases) {
    scriptWords(*g, {(c.r << 1) | 1u, 0});
    EXPECT_EQ(nextBoundedInt(*g, 6), c.value) << c.what;
    EXPECT_EQ(wordsTaken(*g), 1) << c.what;
  }
  // Bound 3: each failed cut leaves a quarter, down to the last 8 values below 2^31, cut by 6
  // (shift 1); only the last 2 of all 2^31 values need a new word.
  scriptWords(*g, {(0x7FFFFFFCu << 1) | 1u, 0});
  EXPECT_EQ(nextBoundedInt(*g, 3), 2);
  EXPECT_EQ(wordsTaken(*g), 1);
  scriptWords(*g, {0x7FFFFFFEu << 1, ((1u << 29) + 5) << 1});
  EXPECT_EQ(nextBoundedInt(*g, 3), 1);
  EXPECT_EQ(wordsTaken(*g), 2);
  // Bound 2^30 + 1 is its own scaled bound; the 2^30 - 1 values above it are fewer than it.
  scriptWords(*g, {0xFFFFFFFFu, 5u << 1});
  EXPECT_EQ(nextBoundedInt(*g, (1 << 30) + 1), 5);
  EXPECT_EQ(wordsTaken(*g), 2);
}

TEST(BoundedInt, CachedAndFreshSetupsGiveTheSameValuesFromTheSameWords) {
  const int32_t bounds[] = {6, 6, 6, 52, 6, (1 << 30) + 1, (1 << 30) + 1, 7, INT32_MAX, 52, 1000};
  auto cached = seeded(2024);
  auto fresh = seeded(2024);
  for (int round = 0; round < 500; ++round) {
    for (int32_t n : bounds) {
      fresh->boundCache = 0;  // forces a new setup
      const int32_t value = nextBoundedInt(*cached, n);
      ASSERT_EQ(value, nextBoundedInt(*fresh, n)) << "round " << round << " bound " << n;
      ASSERT_GE(value, 0);
      ASSERT_LT(value, n);
      ASSERT_EQ(testing::wordsLeftInBlock(*cached), testing::wordsLeftInBlock(*fresh));
    }
  }
  // The cache still describes the last bound.
  EXPECT_EQ(cached->boundCache, 1000);
  EXPECT_EQ(cached->scaledBound, 1000u << 21);
  EXPECT_EQ(cached->boundShift, 21);
}

// ---- normals ----

TEST(Normal, TwoCallsTakeTwoUniformsAndTheSecondReturnsTheSine) {
  auto g = seeded(1);
  scriptDraws(*g, {0.3, 0.2});
  const double r = std::sqrt(std::log(1 - served(0.3)) * -2);
  const double theta = served(0.2) * 6.283185307179586;
  EXPECT_EQ(sampleNormal(*g), r * std::cos(theta));
  EXPECT_EQ(drawsTaken(*g), 2);
  EXPECT_EQ(sampleNormal(*g), r * std::sin(theta));
  EXPECT_EQ(drawsTaken(*g), 2);
  EXPECT_EQ(g->hasSpareNormal, 0u);
}

TEST(Normal, SeedingDropsAWaitingSpare) {
  auto g = seeded(77);
  const double firstOfSeed = sampleNormal(*g);  // leaves a spare
  seedWithInteger(*g, 77);
  EXPECT_EQ(sampleNormal(*g), firstOfSeed);
  const uint32_t keys[] = {1, 2, 3};
  auto fresh = std::make_unique<RandomGenerator>();
  seedWithArray(*fresh, keys, 3);
  const double firstOfKeys = sampleNormal(*fresh);
  seedWithArray(*g, keys, 3);  // g has a spare waiting again
  EXPECT_EQ(sampleNormal(*g), firstOfKeys);
}

TEST(CorrelatedPair, RejectsTheCentreAndOutsidePointsAndLeavesTheNormalSpareAlone) {
  auto g = seeded(1);
  // (0, 0) and (-1, -1) are rejected; (0.5, 0) gives s = 1/4.
  scriptDraws(*g, {0.5, 0.5, 0.0, 0.0, 0.75, 0.5});
  g->hasSpareNormal = 1;
  g->spareNormal = 42;
  double first = 0;
  double second = 0;
  sampleCorrelatedNormalPair(*g, 0.3, first, second);
  EXPECT_EQ(drawsTaken(*g), 6);
  const double f = -std::log(0.25) / 0.25;
  EXPECT_EQ(first, 0.5 * std::sqrt((1 + 0.3) * f));
  EXPECT_EQ(second, first);
  EXPECT_EQ(g->hasSpareNormal, 1u);
  EXPECT_EQ(g->spareNormal, 42);

  // A point on the unit circle is kept: ln 1 = 0 gives zeros.
  scriptDraws(*g, {0.0, 0.5});
  sampleCorrelatedNormalPair(*g, 0.3, first, second);
  EXPECT_EQ(drawsTaken(*g), 2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

TEST(CorrelatedPair, FullCorrelationGivesEqualOrOppositeValues) {
  auto g = seeded(5);
  for (int i = 0; i < 1000; ++i) {
    double first;
    double second;
    sampleCorrelatedNormalPair(*g, 1.0, first, second);
    ASSERT_EQ(first, second);
    sampleCorrelatedNormalPair(*g, -1.0, first, second);
    ASSERT_EQ(first, -second);
  }
}

TEST(UnitVector, NonPositiveCountDrawsAndWritesNothing) {
  auto g = seeded(1);
  for (int32_t count : {0, -1, INT32_MIN}) {
    scriptDraws(*g, {0.5, 0.5});
    double values[2] = {7, 7};
    sampleUnitVector(*g, values, count);
    EXPECT_EQ(drawsTaken(*g), 0);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(values[1], 7);
  }
}

TEST(UnitVector, ScalesNormalsFromTheSharedCache) {
  auto g = seeded(31);
  auto reference = seeded(31);
  double values[3];
  sampleUnitVector(*g, values, 3);
  // Three normals: two Box-Muller pairs, one spare left waiting.
  const double normals[3] = {sampleNormal(*reference), sampleNormal(*reference),
                             sampleNormal(*reference)};
  const double norm = std::sqrt(normals[2] * normals[2] +
                                (normals[1] * normals[1] + (normals[0] * normals[0] + 0)));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(values[i], normals[i] / norm) << i;
  EXPECT_EQ(testing::wordsLeftInBlock(*g), testing::wordsLeftInBlock(*reference));
  EXPECT_EQ(g->hasSpareNormal, 1u);
  EXPECT_EQ(sampleNormal(*g), sampleNormal(*reference));

  for (int i = 0; i < 200; ++i) {
    sampleUnitVector(*g, values, 1);
    ASSERT_EQ(std::fabs(values[0]), 1.0);
  }
}

// ---- gamma and its relatives ----

TEST(Gamma, SmallShapeTakesThreeUniformsPerCycle) {
  auto g = seeded(1);
  // a = 0.5: p = e / (0.5 + e) ~ 0.845. Cycle 1: first branch, x = 0.25^2, q = e^-x ~ 0.94,
  // u3 = 0.95 rejects. Cycle 2: second branch, x = 1 - ln 0.5, q = x^-0.5 ~ 0.77, accepted.
  scriptDraws(*g, {0.1, 0.25, 0.95, 0.9, 0.5, 0.5});
  EXPECT_EQ(sampleGamma(*g, 0.5), 1 - std::log(0.5));
  EXPECT_EQ(drawsTaken(*g), 6);

  // On a real stream every call takes a multiple of three uniforms, and some reject.
  for (double a : {0.3, 0.7, 1.0}) {
    auto stream = seeded(99);
    int rejecting = 0;
    for (int i = 0; i < 2000; ++i) {
      const int words = wordsDrawnBy(*stream, [a](RandomGenerator& r) { sampleGamma(r, a); });
      ASSERT_EQ(words % 6, 0) << "a " << a;
      rejecting += words > 6;
    }
    EXPECT_GT(rejecting, 0) << "a " << a;
  }
}

TEST(Gamma, ShapeOneAcceptsEveryCandidateBeyondOne) {
  auto g = seeded(1);
  scriptDraws(*g, {0.99, 0.3, kAlmostOne});
  EXPECT_EQ(sampleGamma(*g, 1.0), 1 - std::log(1 - served(0.3)));
  EXPECT_EQ(drawsTaken(*g), 3);
}

TEST(Gamma, LargeShapeRejectionSteps) {
  // a = 7.5, s = sqrt(14). Cycles: outside the disc; x <= 0 (y = -2); f < -50 (y ~ 49.5, no
  // third draw); rejected by the third draw (y = -1); accepted at y = 0, x = a - 1.
  auto g = seeded(1);
  scriptDraws(*g, {0.0, 0.1, 0.6, 0.1, 0.98, 0.995, 0.5, 0.25, 0.9, 0.5, 0.5, 0.5});
  EXPECT_EQ(sampleGamma(*g, 7.5), 6.5);
  EXPECT_EQ(drawsTaken(*g), 12);
}

TEST(StudentT, AtTwoDrawsAChiSquareThenANormal) {
  auto g = seeded(1);
  auto reference = seeded(1);
  const std::initializer_list<double> draws = {0.9, 0.5, 0.5, 0.5, 0.125};
  scriptDraws(*g, draws);
  scriptDraws(*reference, draws);
  const double c = sampleChiSquare(*reference, 2.0);
  const double z = sampleNormal(*reference);
  EXPECT_EQ(sampleStudentT(*g, 2.0), z / std::sqrt(c / 2.0));
  EXPECT_EQ(drawsTaken(*g), 5);
}

TEST(StudentT, AboveTwoTakesTheSpareNormalAfterARejection) {
  auto g = seeded(1);
  // nu = 10: z = sqrt(-2 ln 0.001) ~ 3.72 at angle 0 gives w > 1, rejected after its
  // exponential draw; the spare z = 0 is then accepted with one more draw.
  scriptDraws(*g, {0.999, 0.0, 0.5, 0.5});
  EXPECT_EQ(sampleStudentT(*g, 10.0), 0.0);
  EXPECT_EQ(drawsTaken(*g), 4);
}

TEST(GammaFamily, CompositesDrawTheirPartsInOrder) {
  auto g = seeded(8);
  auto reference = seeded(8);
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(sampleChiSquare(*g, 3.0), 2 * sampleGamma(*reference, 1.5));
    const double x = sampleGamma(*reference, 0.4);
    const double y = sampleGamma(*reference, 2.5);
    ASSERT_EQ(sampleBeta(*g, 0.4, 2.5), x / (y + x));
    const double c1 = sampleChiSquare(*reference, 3.0);
    const double c2 = sampleChiSquare(*reference, 7.0);
    ASSERT_EQ(sampleFDistribution(*g, 3.0, 7.0), (c1 * 7.0) / (c2 * 3.0));
  }
}

// ---- elementary continuous samplers ----

TEST(Elementary, ScriptedDraws) {
  auto g = seeded(1);
  scriptDraws(*g, {0.0, 0.9, 0.5, 0.75});  // (1, 0.8) lies outside the disc
  EXPECT_EQ(sampleCauchy(*g), 1.0);
  EXPECT_EQ(drawsTaken(*g), 4);

  scriptDraws(*g, {0.0, 0.0, 0.25});  // zeros are drawn again
  EXPECT_EQ(sampleLogistic(*g), std::log(0.25 / 0.75));
  EXPECT_EQ(drawsTaken(*g), 3);
  scriptDraws(*g, {kAlmostOne});
  EXPECT_EQ(sampleLogistic(*g), std::log(kAlmostOne / 0x1p-53));

  scriptDraws(*g, {0.75, 0.25});
  EXPECT_EQ(sampleTriangular(*g), 0.5);  // u1 - u2, not u2 - u1

  scriptDraws(*g, {0.0, kAlmostOne});
  EXPECT_EQ(sampleExponential(*g), 0.0);
  EXPECT_DOUBLE_EQ(sampleExponential(*g), 53 * std::log(2.0));  // finite at the top draw
}

TEST(Elementary, WeibullOneIsExponentialAndPowerZeroIsTheUniform) {
  auto g = seeded(3);
  auto reference = seeded(3);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(sampleWeibull(*g, 1.0), sampleExponential(*reference));
    ASSERT_EQ(samplePowerFunction(*g, 0.0), nextReal53(*reference));
  }
}

// ---- discrete ----

TEST(Geometric, ScriptedDraws) {
  auto g = seeded(1);
  struct Case {
    double p, u;
    int64_t trials;
  };
  const Case cases[] = {
      {0.5, 0.0, 0},  // ln 1 = 0: the only way to get 0
      {0.5, 0.5, 1},
      {0.5, 0.8, 3},  // ln 0.2 / ln 0.5 ~ 2.32
      {0.1, 0.5, 7},  // ln 0.5 / ln 0.9 ~ 6.58
  };
  for (const Case& c : cases) {
    scriptDraws(*g, {c.u});
    EXPECT_EQ(sampleGeometric(*g, c.p), c.trials) << c.p << " " << c.u;
    EXPECT_EQ(drawsTaken(*g), 1);
  }
  // The smallest p with 1 - p < 1 and the top draw: beyond 32 bits, well inside 64.
  scriptDraws(*g, {kAlmostOne});
  const int64_t largest = sampleGeometric(*g, 0x1p-53);
  EXPECT_GT(largest, int64_t{300000000000000000});
  EXPECT_LT(largest, int64_t{400000000000000000});
}

TEST(Binomial, TakesExactlyNDraws) {
  struct Case {
    int32_t n;
    double p;
    int32_t successes;  // -1: any
  };
  const Case cases[] = {{1000, 0.0, 0}, {1000, 1.0, 1000}, {1000, 0.5, -1},
                        {1, 0.5, -1},   {0, 0.5, 0},       {-3, 0.5, 0}};
  auto g = seeded(12);
  for (const Case& c : cases) {
    int32_t successes = -2;
    const int words =
        wordsDrawnBy(*g, [&](RandomGenerator& r) { successes = sampleBinomial(r, c.n, c.p); });
    EXPECT_EQ(words, 2 * std::max(c.n, 0)) << c.n << " " << c.p;
    if (c.successes >= 0) {
      EXPECT_EQ(successes, c.successes) << c.n << " " << c.p;
    }
  }
  // Counts u < p, strictly.
  scriptDraws(*g, {0.1, 0.6, 0.3, 0.5, 0.49, 0.9, 0.0});
  EXPECT_EQ(sampleBinomial(*g, 7, 0.5), 4);
}

TEST(Poisson, TakesOneDrawMoreThanItReturns) {
  auto g = seeded(1);
  scriptDraws(*g, {0.5, 0.5, 0.5});  // e^2 / 2, e^2 / 4 > 1, e^2 / 8 < 1
  EXPECT_EQ(samplePoisson(*g, 2.0), 2);
  EXPECT_EQ(drawsTaken(*g), 3);
  scriptDraws(*g, {kAlmostOne});
  EXPECT_EQ(samplePoisson(*g, 0.0), 0);
  EXPECT_EQ(drawsTaken(*g), 1);

  for (double lambda : {0.0, 0.5, 5.0, 709.78}) {
    auto stream = seeded(4);
    for (int i = 0; i < (lambda > 100 ? 20 : 1000); ++i) {
      int32_t k = -1;
      const int words =
          wordsDrawnBy(*stream, [&](RandomGenerator& r) { k = samplePoisson(r, lambda); });
      ASSERT_GE(k, 0);
      ASSERT_EQ(words, 2 * (k + 1)) << "lambda " << lambda;
    }
  }
}

// ---- all together ----

// One call of every sampler, values in a row.
std::vector<double> tour(RandomGenerator& g) {
  std::vector<double> values;
  double pair[2];
  double vector[4];
  for (int i = 0; i < 50; ++i) {
    values.push_back(nextBoundedInt(g, 6 + i));
    values.push_back(sampleNormal(g));
    values.push_back(sampleExponential(g));
    values.push_back(sampleGamma(g, 0.3 + 0.2 * i));
    values.push_back(sampleChiSquare(g, 3.0));
    values.push_back(sampleBeta(g, 0.5, 2.0));
    values.push_back(sampleFDistribution(g, 4.0, 6.0));
    values.push_back(sampleStudentT(g, 1.0 + 0.5 * i));
    values.push_back(sampleCauchy(g));
    values.push_back(sampleLogistic(g));
    values.push_back(sampleWeibull(g, 2.0));
    values.push_back(samplePowerFunction(g, 1.5));
    values.push_back(sampleTriangular(g));
    values.push_back(static_cast<double>(sampleGeometric(g, 0.2)));
    values.push_back(sampleBinomial(g, 20, 0.4));
    values.push_back(samplePoisson(g, 3.0));
    sampleCorrelatedNormalPair(g, 0.5, pair[0], pair[1]);
    values.insert(values.end(), pair, pair + 2);
    sampleUnitVector(g, vector, 4);
    values.insert(values.end(), vector, vector + 4);
  }
  return values;
}

TEST(Samplers, RecordsSeededAlikeGiveTheSameDeviates) {
  auto a = seeded(20240611);
  auto b = seeded(20240611);
  auto other = seeded(20240612);
  const std::vector<double> fromA = tour(*a);
  EXPECT_EQ(fromA, tour(*b));
  EXPECT_NE(fromA, tour(*other));
}

}  // namespace
}  // namespace enhance
