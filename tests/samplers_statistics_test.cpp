// Goodness of fit of every sampler, with fixed seeds. All p-values of this file share one
// family-wise significance level, split evenly among them (Bonferroni), so that a correct
// sampler fails none of them by chance with probability above kFamilyAlpha, and never flakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "random/samplers.h"
#include "tests/statistics/goodness_of_fit.h"

namespace enhance {
namespace {

using statistics::chiSquareTest;
using statistics::kolmogorovSmirnov;
using statistics::kolmogorovSmirnovTwoSample;
using statistics::normalTwoSidedTail;

// The family-wise level is split among every p-value check in the file. With the tables as listed,
// hypothesesTested() counts 113 checks, so each p-value must exceed 0.001 / 113, about 8.85e-6.
constexpr double kFamilyAlpha = 0.001;
// This sample size is shared by the continuous cases, the correlated pair and each unit-vector
// check.
constexpr int kContinuousSamples = 100000;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// This is only declared here because its body walks kContinuous and kDiscrete, which are defined
// after perTestAlpha needs it.
int hypothesesTested();
double perTestAlpha() {
  return kFamilyAlpha / hypothesesTested();
}

// Each test seeds its own generator with a fixed integer, so every run draws the same values and a
// pass or fail repeats exactly.
std::unique_ptr<RandomGenerator> seeded(uint32_t seed) {
  auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, seed);
  return g;
}

// This is the standard normal distribution function written with erfc, which keeps precision in
// the far left tail where 1 + erf(x) would cancel. For example, x = 0 gives 0.5 * erfc(0) = 0.5.
double normalCdf(double x) {
  return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

// ---- moments ----

struct Moments {
  double mean;
  double variance;  // second central moment
  double fourth;    // fourth central moment
};

// Moments are taken in two passes, about the sample mean, and divided by n rather than n - 1. An
// empty vector gives 0 / 0, which is NaN.
Moments momentsOf(const std::vector<double>& values) {
  const double n = static_cast<double>(values.size());
  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / n;
  double second = 0;
  double fourth = 0;
  for (double v : values) {
    const double d2 = (v - mean) * (v - mean);
    second += d2;
    fourth += d2 * d2;
  }
  return {mean, second / n, fourth / n};
}

// The sample mean against the true one (needs a finite variance), and the sample variance
// against the true one (needs a finite fourth moment), each as a z-score by the central limit
// theorem.
void expectMoments(const std::vector<double>& values, double mean, double variance,
                   bool testVariance) {
  // An infinite or NaN variance leaves the mean's z-score without a scale, so neither moment is
  // tested. hypothesesTested() counts no moment checks for such cases.
  if (!std::isfinite(variance)) return;
  const Moments m = momentsOf(values);
  const double n = static_cast<double>(values.size());
  // The standard error of the mean is sqrt(variance / n). With n = 100000 and variance 1 it is
  // about 0.00316, so a sample mean of 0.01 gives a z of about 3.16.
  const double meanZ = (m.mean - mean) / std::sqrt(variance / n);
  EXPECT_GT(normalTwoSidedTail(meanZ), perTestAlpha())
      << "mean " << m.mean << ", expected " << mean << " (z " << meanZ << ")";
  if (!testVariance) return;
  // The sample variance's spread is estimated from the sample's own moments as (m4 - m2^2) / n.
  // This is why the check needs a finite fourth moment.
  const double varianceZ =
      (m.variance - variance) / std::sqrt((m.fourth - m.variance * m.variance) / n);
  EXPECT_GT(normalTwoSidedTail(varianceZ), perTestAlpha())
      << "variance " << m.variance << ", expected " << variance << " (z " << varianceZ << ")";
}

// ---- continuous samplers ----

struct ContinuousCase {
  const char* name;
  double (*sample)(RandomGenerator&);
  double (*cdf)(double);                  // closed form; null: compare with `reference`
  double (*reference)(std::mt19937_64&);  // the standard library's equivalent
  double mean;
  double variance;          // infinite where it does not exist; the mean is then not tested
  bool fourthMomentFinite;  // the variance is tested only then
};

// This is the Weibull mean with unit scale. For k = 0.5 the mean is Gamma(3) = 2, and the variance
// from the next function is Gamma(5) - 4 = 20.
double weibullMean(double k) {
  return std::tgamma(1 + 1 / k);
}
double weibullVariance(double k) {
  return std::tgamma(1 + 2 / k) - weibullMean(k) * weibullMean(k);
}
// These are the moments for the density proportional to x^k on [0, 1], whose distribution function
// x^(k+1) appears in the table. For k = 0 the mean is 1/2 and the variance is 1 / (3 * 2 * 2) =
// 1/12.
double powerMean(double k) {
  return (k + 1) / (k + 2);
}
double powerVariance(double k) {
  return (k + 1) / ((k + 3) * (k + 2) * (k + 2));
}
double betaMean(double a, double b) {
  return a / (a + b);
}
double betaVariance(double a, double b) {
  return a * b / ((a + b) * (a + b) * (a + b + 1));
}
// The F mean exists only for d2 > 2 and its variance only for d2 > 4. Otherwise NaN and infinity
// are returned, and the infinite variance stops expectMoments before the NaN mean is used. For
// F3_7 the mean is 7/5 and the variance is 2 * 49 * 8 / (3 * 25 * 3), about 3.48.
double fMean(double d2) {
  return d2 > 2 ? d2 / (d2 - 2) : kNaN;
}
double fVariance(double d1, double d2) {
  return d2 > 4 ? 2 * d2 * d2 * (d1 + d2 - 2) / (d1 * (d2 - 2) * (d2 - 2) * (d2 - 4)) : kInf;
}

// The shape is taken with scale 1, so the mean and the variance both equal the shape, as the Gamma
// rows state.
double stdGamma(std::mt19937_64& e, double shape) {
  return std::gamma_distribution<double>(shape, 1.0)(e);
}

// The standard library has no beta: the ratio of its gammas.
double stdBeta(std::mt19937_64& e, double a, double b) {
  // X / (X + Y) with X ~ Gamma(a) and Y ~ Gamma(b) is Beta(a, b). The two draws come in a fixed
  // order from the one engine, so the reference sample is reproducible.
  const double x = stdGamma(e, a);
  const double y = stdGamma(e, b);
  return x / (x + y);
}

// Rows with a cdf get a one-sample Kolmogorov-Smirnov test; the others are compared with an
// equal-sized std::mt19937_64 sample. The flags decide which moments are tested. For example,
// Student t with 2.5 degrees of freedom has variance 2.5 / 0.5 = 5 but no finite fourth moment, so
// only its mean is tested. Triangular lies on [-1, 1] with its peak at 0, and Logistic has
// variance pi^2 / 3.
const ContinuousCase kContinuous[] = {
    // Closed-form distribution functions.
    {"Normal", sampleNormal, normalCdf, nullptr, 0, 1, true},
    {"Exponential", sampleExponential, [](double x) { return x < 0 ? 0 : -std::expm1(-x); },
     nullptr, 1, 1, true},
    {"Cauchy", sampleCauchy, [](double x) { return 0.5 + std::atan(x) / std::numbers::pi; },
     nullptr, kNaN, kInf, false},
    {"Logistic", sampleLogistic, [](double x) { return 1 / (1 + std::exp(-x)); }, nullptr, 0,
     std::numbers::pi* std::numbers::pi / 3, true},
    {"Weibull0_5", [](RandomGenerator& g) { return sampleWeibull(g, 0.5); },
     [](double x) { return x < 0 ? 0 : -std::expm1(-std::pow(x, 0.5)); }, nullptr, weibullMean(0.5),
     weibullVariance(0.5), true},
    {"Weibull1_5", [](RandomGenerator& g) { return sampleWeibull(g, 1.5); },
     [](double x) { return x < 0 ? 0 : -std::expm1(-std::pow(x, 1.5)); }, nullptr, weibullMean(1.5),
     weibullVariance(1.5), true},
    {"Weibull4", [](RandomGenerator& g) { return sampleWeibull(g, 4.0); },
     [](double x) { return x < 0 ? 0 : -std::expm1(-std::pow(x, 4.0)); }, nullptr, weibullMean(4),
     weibullVariance(4), true},
    {"PowerFunctionMinus0_5", [](RandomGenerator& g) { return samplePowerFunction(g, -0.5); },
     [](double x) { return x < 0 ? 0 : std::pow(x, 0.5); }, nullptr, powerMean(-0.5),
     powerVariance(-0.5), true},
    {"PowerFunction0", [](RandomGenerator& g) { return samplePowerFunction(g, 0.0); },
     [](double x) { return x; }, nullptr, powerMean(0), powerVariance(0), true},
    {"PowerFunction3", [](RandomGenerator& g) { return samplePowerFunction(g, 3.0); },
     [](double x) { return x < 0 ? 0 : std::pow(x, 4.0); }, nullptr, powerMean(3), powerVariance(3),
     true},
    {"Triangular", sampleTriangular,
     [](double x) { return x < 0 ? (1 + x) * (1 + x) / 2 : 1 - (1 - x) * (1 - x) / 2; }, nullptr, 0,
     1.0 / 6, true},

    // Against the standard library, on both sides of each switch of method.
    {"Gamma0_3", [](RandomGenerator& g) { return sampleGamma(g, 0.3); }, nullptr,
     [](std::mt19937_64& e) { return stdGamma(e, 0.3); }, 0.3, 0.3, true},
    {"Gamma1", [](RandomGenerator& g) { return sampleGamma(g, 1.0); }, nullptr,
     [](std::mt19937_64& e) { return stdGamma(e, 1.0); }, 1, 1, true},
    {"Gamma1_5", [](RandomGenerator& g) { return sampleGamma(g, 1.5); }, nullptr,
     [](std::mt19937_64& e) { return stdGamma(e, 1.5); }, 1.5, 1.5, true},
    {"Gamma7_5", [](RandomGenerator& g) { return sampleGamma(g, 7.5); }, nullptr,
     [](std::mt19937_64& e) { return stdGamma(e, 7.5); }, 7.5, 7.5, true},
    {"StudentT1", [](RandomGenerator& g) { return sampleStudentT(g, 1.0); }, nullptr,
     [](std::mt19937_64& e) { return std::student_t_distribution<double>(1.0)(e); }, kNaN, kInf,
     false},
    {"StudentT2", [](RandomGenerator& g) { return sampleStudentT(g, 2.0); }, nullptr,
     [](std::mt19937_64& e) { return std::student_t_distribution<double>(2.0)(e); }, 0, kInf,
     false},
    {"StudentT2_5", [](RandomGenerator& g) { return sampleStudentT(g, 2.5); }, nullptr,
     [](std::mt19937_64& e) { return std::student_t_distribution<double>(2.5)(e); }, 0, 5, false},
    {"StudentT10", [](RandomGenerator& g) { return sampleStudentT(g, 10.0); }, nullptr,
     [](std::mt19937_64& e) { return std::student_t_distribution<double>(10.0)(e); }, 0, 1.25,
     true},
    {"ChiSquare0_5", [](RandomGenerator& g) { return sampleChiSquare(g, 0.5); }, nullptr,
     [](std::mt19937_64& e) { return std::chi_squared_distribution<double>(0.5)(e); }, 0.5, 1,
     true},
    {"ChiSquare3", [](RandomGenerator& g) { return sampleChiSquare(g, 3.0); }, nullptr,
     [](std::mt19937_64& e) { return std::chi_squared_distribution<double>(3.0)(e); }, 3, 6, true},
    {"ChiSquare12", [](RandomGenerator& g) { return sampleChiSquare(g, 12.0); }, nullptr,
     [](std::mt19937_64& e) { return std::chi_squared_distribution<double>(12.0)(e); }, 12, 24,
     true},
    {"Beta0_5_0_5", [](RandomGenerator& g) { return sampleBeta(g, 0.5, 0.5); }, nullptr,
     [](std::mt19937_64& e) { return stdBeta(e, 0.5, 0.5); }, betaMean(0.5, 0.5),
     betaVariance(0.5, 0.5), true},
    {"Beta2_5", [](RandomGenerator& g) { return sampleBeta(g, 2.0, 5.0); }, nullptr,
     [](std::mt19937_64& e) { return stdBeta(e, 2.0, 5.0); }, betaMean(2, 5), betaVariance(2, 5),
     true},
    {"Beta1_5_0_7", [](RandomGenerator& g) { return sampleBeta(g, 1.5, 0.7); }, nullptr,
     [](std::mt19937_64& e) { return stdBeta(e, 1.5, 0.7); }, betaMean(1.5, 0.7),
     betaVariance(1.5, 0.7), true},
    {"F1_1", [](RandomGenerator& g) { return sampleFDistribution(g, 1.0, 1.0); }, nullptr,
     [](std::mt19937_64& e) { return std::fisher_f_distribution<double>(1.0, 1.0)(e); }, fMean(1),
     fVariance(1, 1), false},
    {"F3_7", [](RandomGenerator& g) { return sampleFDistribution(g, 3.0, 7.0); }, nullptr,
     [](std::mt19937_64& e) { return std::fisher_f_distribution<double>(3.0, 7.0)(e); }, fMean(7),
     fVariance(3, 7), false},
    {"F10_20", [](RandomGenerator& g) { return sampleFDistribution(g, 10.0, 20.0); }, nullptr,
     [](std::mt19937_64& e) { return std::fisher_f_distribution<double>(10.0, 20.0)(e); },
     fMean(20), fVariance(10, 20), true},
};

// The test parameter is an index into kContinuous.
class ContinuousFit : public ::testing::TestWithParam<int> {};

TEST_P(ContinuousFit, MatchesItsDistribution) {
  const ContinuousCase& c = kContinuous[GetParam()];
  // Seeds 1000 + index for the sampler and 5000 + index for the reference keep every case on its
  // own fixed streams.
  auto g = seeded(1000 + GetParam());
  std::vector<double> values(kContinuousSamples);
  for (double& v : values) v = c.sample(*g);
  expectMoments(values, c.mean, c.variance, c.fourthMomentFinite);

  statistics::KsResult ks;
  // A null cdf marks the rows that are checked against the standard library instead.
  if (c.cdf) {
    ks = kolmogorovSmirnov(values, c.cdf);
  } else {
    std::mt19937_64 engine(5000 + GetParam());
    std::vector<double> reference(kContinuousSamples);
    for (double& v : reference) v = c.reference(engine);
    // The two-sample test compares the two empirical distributions directly, so no closed form is
    // needed.
    ks = kolmogorovSmirnovTwoSample(values, reference);
  }
  EXPECT_GT(ks.pValue, perTestAlpha()) << "D " << ks.statistic << ", p " << ks.pValue;
}

// The case names become test names, which gtest restricts to letters, digits and underscores. This
// is why parameters are spelled like 0_5.
INSTANTIATE_TEST_SUITE_P(Samplers, ContinuousFit,
                         ::testing::Range(0, static_cast<int>(std::size(kContinuous))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kContinuous[info.param].name);
                         });

// ---- discrete samplers ----

struct DiscreteCase {
  const char* name;
  int64_t (*sample)(RandomGenerator&);  // a category: the value, or the bin it falls in
  double (*probability)(int64_t);       // of a category
  int64_t categories;                   // counted one by one; larger values share one more category
  // This is the number of draws for the case, which sets the expected count in each category.
  int samples;
  double mean;  // of the category; NaN: moments not tested
  double variance;
};

// With 2^30 + 1 values and 1024 bins, bin 0 holds 2^20 + 1 values and every other bin holds 2^20.
constexpr int32_t kAwkwardBound = (1 << 30) + 1;  // rejects almost half of all words
constexpr int64_t kAwkwardBins = 1024;

// This is ceiling division for a >= 0 and b > 0.
int64_t ceilDivide(int64_t a, int64_t b) {
  return (a + b - 1) / b;
}

// The binomial probability is computed in logs so the binomial coefficient never overflows. For n
// = 10, p = 0.3 and k = 3 it gives 120 * 0.027 * 0.7^7, about 0.2668. Any k above n has
// probability 0.
double binomialProbability(int n, double p, int64_t k) {
  if (k > n) return 0;
  return std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                  k * std::log(p) + (n - k) * std::log1p(-p));
}

// The Poisson probability is also computed in logs. For lambda = 150 and k near 400, 150^k alone
// would overflow a double.
double poissonProbability(double lambda, int64_t k) {
  return std::exp(-lambda + k * std::log(lambda) - std::lgamma(k + 1.0));
}

// The geometric support starts at 1, so category 0 gets probability 0. Its mean is 1/p and its
// variance (1 - p) / p^2; for p = 0.05 these are 20 and 380.
double geometricProbability(double p, int64_t k) {
  return k < 1 ? 0 : p * std::pow(1 - p, static_cast<double>(k - 1));
}

// The mean and variance belong to the raw category value. Uniform 0..n-1 has mean (n - 1) / 2 and
// variance (n^2 - 1) / 12, which gives 2.5 and 35/12 for six faces.
const DiscreteCase kDiscrete[] = {
    {"BoundedInt6", [](RandomGenerator& g) -> int64_t { return nextBoundedInt(g, 6); },
     [](int64_t) { return 1.0 / 6; }, 6, 600000, 2.5, 35.0 / 12},
    {"BoundedInt52", [](RandomGenerator& g) -> int64_t { return nextBoundedInt(g, 52); },
     [](int64_t) { return 1.0 / 52; }, 52, 520000, 25.5, (52.0 * 52 - 1) / 12},
    // Binned: bin j holds the values v with floor(v * 1024 / n) = j.
    {"BoundedInt2To30Plus1",
     [](RandomGenerator& g) -> int64_t {
       // The value is widened to 64 bits before the multiply, since values up to 2^30 times 1024
       // exceed 32 bits.
       return int64_t{nextBoundedInt(g, kAwkwardBound)} * kAwkwardBins / kAwkwardBound;
     },
     [](int64_t j) {
       // A bin's chance is the count of v with ceil(j * B / 1024) <= v < ceil((j + 1) * B / 1024),
       // divided by B.
       return static_cast<double>(ceilDivide((j + 1) * kAwkwardBound, kAwkwardBins) -
                                  ceilDivide(j * kAwkwardBound, kAwkwardBins)) /
              kAwkwardBound;
     },
     kAwkwardBins, 1024000, kNaN, kNaN},
    {"Geometric0_5", [](RandomGenerator& g) { return sampleGeometric(g, 0.5); },
     [](int64_t k) { return geometricProbability(0.5, k); }, 40, 100000, 2, 2},
    {"Geometric0_05", [](RandomGenerator& g) { return sampleGeometric(g, 0.05); },
     [](int64_t k) { return geometricProbability(0.05, k); }, 400, 100000, 20, 380},
    {"Binomial10_0_3", [](RandomGenerator& g) -> int64_t { return sampleBinomial(g, 10, 0.3); },
     [](int64_t k) { return binomialProbability(10, 0.3, k); }, 11, 100000, 3, 2.1},
    {"Binomial100_0_9", [](RandomGenerator& g) -> int64_t { return sampleBinomial(g, 100, 0.9); },
     [](int64_t k) { return binomialProbability(100, 0.9, k); }, 101, 100000, 90, 9},
    {"Poisson0_5", [](RandomGenerator& g) -> int64_t { return samplePoisson(g, 0.5); },
     [](int64_t k) { return poissonProbability(0.5, k); }, 20, 100000, 0.5, 0.5},
    {"Poisson4", [](RandomGenerator& g) -> int64_t { return samplePoisson(g, 4.0); },
     [](int64_t k) { return poissonProbability(4.0, k); }, 40, 100000, 4, 4},
    {"Poisson150", [](RandomGenerator& g) -> int64_t { return samplePoisson(g, 150.0); },
     [](int64_t k) { return poissonProbability(150.0, k); }, 400, 50000, 150, 150},
};

class DiscreteFit : public ::testing::TestWithParam<int> {};

TEST_P(DiscreteFit, MatchesItsProbabilities) {
  const DiscreteCase& c = kDiscrete[GetParam()];
  // The seeds 2000 + index keep the discrete streams apart from the continuous ones.
  auto g = seeded(2000 + GetParam());
  // The extra slot at index categories collects every value at or above it.
  std::vector<int64_t> counts(c.categories + 1, 0);
  std::vector<double> values(c.samples);
  for (double& v : values) {
    const int64_t category = c.sample(*g);
    // A negative category would index below counts, so the test stops there.
    ASSERT_GE(category, 0);
    ++counts[std::min(category, c.categories)];
    // The moments use the unfolded value, so tail values keep their size.
    v = static_cast<double>(category);
  }
  std::vector<double> probabilities(c.categories + 1);
  double counted = 0;
  // The running sum of the listed categories leaves the tail's share for the last slot.
  for (int64_t k = 0; k < c.categories; ++k) counted += probabilities[k] = c.probability(k);
  // Rounding can push the listed sum slightly above 1; the tail is clamped so it never goes
  // negative.
  probabilities[c.categories] = std::max(0.0, 1 - counted);

  const statistics::ChiSquareResult fit = chiSquareTest(counts, probabilities);
  EXPECT_GT(fit.pValue, perTestAlpha())
      << "chi-square " << fit.statistic << " on " << fit.dof << " dof, p " << fit.pValue;
  // The variance is always tested alongside the mean here, matching the 3 that hypothesesTested()
  // counts for each such case.
  if (!std::isnan(c.mean)) expectMoments(values, c.mean, c.variance, true);
}

INSTANTIATE_TEST_SUITE_P(Samplers, DiscreteFit,
                         ::testing::Range(0, static_cast<int>(std::size(kDiscrete))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kDiscrete[info.param].name);
                         });

// ---- correlated pairs and unit vectors ----

constexpr int kCorrelatedPairHypotheses = 7;

TEST(CorrelatedPairFit, NormalMarginalsWithTheAskedCorrelation) {
  constexpr double kRho = 0.3;
  auto g = seeded(3000);
  std::vector<double> first(kContinuousSamples);
  std::vector<double> second(kContinuousSamples);
  for (int i = 0; i < kContinuousSamples; ++i)
    sampleCorrelatedNormalPair(*g, kRho, first[i], second[i]);

  double sumProducts = 0;
  const Moments m1 = momentsOf(first);
  const Moments m2 = momentsOf(second);
  for (int i = 0; i < kContinuousSamples; ++i)
    sumProducts += (first[i] - m1.mean) * (second[i] - m2.mean);
  // Every sum is divided by n, so r is the Pearson correlation.
  const double r = sumProducts / kContinuousSamples / std::sqrt(m1.variance * m2.variance);
  // Fisher's transform: atanh(r) is about normal with variance 1 / (n - 3).
  const double z = (std::atanh(r) - std::atanh(kRho)) * std::sqrt(kContinuousSamples - 3.0);
  EXPECT_GT(normalTwoSidedTail(z), perTestAlpha()) << "correlation " << r;

  // The correlation plus, for each marginal, a mean, a variance and a KS test make the 7 that
  // kCorrelatedPairHypotheses counts.
  for (std::vector<double>* marginal : {&first, &second}) {
    expectMoments(*marginal, 0, 1, true);
    const statistics::KsResult ks = kolmogorovSmirnov(*marginal, normalCdf);
    EXPECT_GT(ks.pValue, perTestAlpha()) << "D " << ks.statistic;
  }
}

// There are three coordinate KS tests and one angle test.
constexpr int kUnitVectorHypotheses = 4;

TEST(UnitVectorFit, UniformOnTheSphere) {
  auto g = seeded(3001);
  // In three dimensions each coordinate of a uniform point is uniform on [-1, 1].
  std::vector<double> coordinates[3];
  for (auto& c : coordinates) c.resize(kContinuousSamples);
  for (int i = 0; i < kContinuousSamples; ++i) {
    double v[3];
    sampleUnitVector(*g, v, 3);
    for (int d = 0; d < 3; ++d) coordinates[d][i] = v[d];
  }
  for (auto& c : coordinates) {
    const statistics::KsResult ks =
        kolmogorovSmirnov(c, [](double x) { return std::clamp((x + 1) / 2, 0.0, 1.0); });
    EXPECT_GT(ks.pValue, perTestAlpha()) << "D " << ks.statistic;
  }
  // In two dimensions the angle is uniform.
  std::vector<double> angles(kContinuousSamples);
  for (double& angle : angles) {
    double v[2];
    sampleUnitVector(*g, v, 2);
    // atan2 returns values in [-pi, pi], which the distribution function below maps onto [0, 1].
    angle = std::atan2(v[1], v[0]);
  }
  const statistics::KsResult ks = kolmogorovSmirnov(angles, [](double x) {
    return std::clamp((x + std::numbers::pi) / (2 * std::numbers::pi), 0.0, 1.0);
  });
  EXPECT_GT(ks.pValue, perTestAlpha()) << "D " << ks.statistic;
}

// This is a fixed-tolerance check rather than a p-value, so it is not counted in
// hypothesesTested().
TEST(UnitVectorFit, NormIsOne) {
  auto g = seeded(3002);
  // The buffer is sized for the largest dimension tried, 100.
  double v[100];
  for (int count : {1, 2, 3, 10, 100}) {
    for (int i = 0; i < 2000; ++i) {
      sampleUnitVector(*g, v, count);
      double sum = 0;
      for (int d = 0; d < count; ++d) sum += v[d] * v[d];
      // ASSERT stops at the first vector whose squared norm is off by more than 1e-14.
      ASSERT_NEAR(sum, 1.0, 1e-14) << "count " << count;
    }
  }
}

// The count mirrors every p-value check in the file. Each continuous case has 1 KS test, plus a
// mean check when the variance is finite and a variance check when the fourth moment is also
// finite. Each discrete case has 1 chi-square, plus two moment checks unless its mean is NaN. The
// tables give 74 + 28 + 11 = 113.
int hypothesesTested() {
  int count = kCorrelatedPairHypotheses + kUnitVectorHypotheses;
  for (const ContinuousCase& c : kContinuous) {
    count += 1;
    if (std::isfinite(c.variance)) count += c.fourthMomentFinite ? 2 : 1;
  }
  for (const DiscreteCase& c : kDiscrete) count += std::isnan(c.mean) ? 1 : 3;
  return count;
}

}  // namespace
}  // namespace enhance
