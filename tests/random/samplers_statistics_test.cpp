// Goodness of fit of every sampler against its exact distribution (Boost.Math), with fixed
// seeds. All p-values of this file share one family-wise significance level, split evenly among
// them (Bonferroni), so that correct samplers fail any of them by chance with probability below
// kFamilyAlpha; the seeds are fixed, so a run that passes always passes.
//
// The samples are large enough that an error of 1% in any parameter of a sampler (a scale, a
// shape, a probability, a mean) or in the acceptance test of a rejection method fails with near
// certainty. Each continuous sampler meets, on cells between its exact quantiles (about 1000,
// finer toward both tails): an Anderson-Darling test; a chi-square test on 16 equal cells, which
// sees a density a little off over part of the range, as a faulty acceptance test makes it; and
// exact binomial tests of its tail counts at 10^-2, 10^-4 and 10^-6 on both sides. Each discrete
// sampler meets a chi-square test of its exact probabilities and a test of its mean. Every
// method is tested on both sides of its switch points (gamma shape 1, t degrees of freedom 2,
// and the chi-square, beta and F built on the gamma).
//
// Time: about 30 s in the Release build on two cores. Under the sanitizers these samples would
// take over a minute more, so that build (ENHANCE_SANITIZE, which defines ENHANCE_SANITIZED_TESTS)
// runs every test on a sample 64 times smaller, with fewer cells: a check that the code runs
// clean there, not of the samplers' accuracy, which the Release run tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/cauchy.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/exponential.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/geometric.hpp>
#include <boost/math/distributions/logistic.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/distributions/triangular.hpp>
#include <boost/math/distributions/uniform.hpp>
#include <boost/math/distributions/weibull.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "random/samplers.h"
#include "tests/statistics/goodness_of_fit.h"

namespace enhance {
namespace {

namespace bm = boost::math;
using statistics::CellCounts;
using statistics::TestResult;

constexpr double kFamilyAlpha = 0.001;

#ifdef ENHANCE_SANITIZED_TESTS
constexpr int64_t kSampleDivisor = 64;
constexpr int kCoreCells = 128;
#else
constexpr int64_t kSampleDivisor = 1;
constexpr int kCoreCells = 1024;
#endif

int64_t samples(int64_t releaseSize) {
  return releaseSize / kSampleDivisor;
}

int hypothesesTested();
double perTestAlpha() {
  return kFamilyAlpha / hypothesesTested();
}

void expectPasses(const char* what, const TestResult& result) {
  EXPECT_GT(result.pValue, perTestAlpha())
      << what << ": statistic " << result.statistic << ", p " << result.pValue;
}

std::unique_ptr<RandomGenerator> seeded(uint32_t seed) {
  auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, seed);
  return g;
}

// ---- continuous samplers: cells between exact quantiles ----

const std::vector<double> kTailLevels = {1e-2, 1e-4, 1e-6};

// kCoreCells equal cells, those at the ends split further at 10^-3 .. 10^-6 and 1 - 10^-3 ..
// 1 - 10^-6, and the tail levels.
const std::vector<double>& cellLevels() {
  static const std::vector<double> levels = [] {
    std::vector<double> v;
    for (double tail : {1e-6, 1e-5, 1e-4, 1e-3, 1e-2}) {
      v.push_back(tail);
      v.push_back(1 - tail);
    }
    for (int j = 2; j <= kCoreCells - 2; ++j) v.push_back(static_cast<double>(j) / kCoreCells);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  }();
  return levels;
}

// The quantile at a level: from the lower tail below 1/2, from the upper one above, each exact.
using Quantile = std::function<double(double)>;

template <class Distribution>
Quantile quantileOf(Distribution d) {
  return [d](double level) {
    return level < 0.5 ? bm::quantile(d, level) : bm::quantile(bm::complement(d, 1 - level));
  };
}

CellCounts cellsFor(const Quantile& quantile) {
  std::vector<double> boundaries;
  for (double level : cellLevels()) boundaries.push_back(quantile(level));
  return CellCounts(cellLevels(), boundaries);
}

constexpr int kEqualCells = 16;

void expectFits(const CellCounts& cells) {
  expectPasses("Anderson-Darling", statistics::andersonDarling(cells));
  const statistics::ChiSquareResult equal = statistics::equalCellsChiSquare(cells, kEqualCells);
  expectPasses("chi-square on 16 equal cells", {equal.statistic, equal.pValue});
  expectPasses("tail counts", statistics::tailCounts(cells, kTailLevels));
}
constexpr int kHypothesesPerFit = 3;

// A test name: the family and its parameters, which the name must write with letters, digits
// and underscores only: ("Beta", {1.5, 0.7}) reads Beta1_5_0_7.
std::string caseName(const char* family, std::initializer_list<double> parameters) {
  std::string name(family);
  bool first = true;
  for (double parameter : parameters) {
    if (!first) name.push_back('_');
    first = false;
    char text[32];
    std::snprintf(text, sizeof text, "%g", parameter);
    for (const char* c = text; *c; ++c) {
      if (*c == '-')
        name.append("Minus");
      else
        name.push_back(*c == '.' ? '_' : *c);
    }
  }
  return name;
}

struct ContinuousCase {
  std::string name;
  std::function<double(RandomGenerator&)> sample;
  Quantile quantile;
  int64_t samples;  // in the Release build
};

const std::vector<ContinuousCase>& continuousCases() {
  static const std::vector<ContinuousCase> cases = [] {
    std::vector<ContinuousCase> v;
    auto add = [&v](std::string name, std::function<double(RandomGenerator&)> sample,
                    Quantile quantile, int64_t size) {
      v.push_back({std::move(name), std::move(sample), std::move(quantile), size});
    };
    add("Normal", sampleNormal, quantileOf(bm::normal_distribution<>()), 4000000);
    add("Exponential", sampleExponential, quantileOf(bm::exponential_distribution<>()), 2000000);
    add("Cauchy", sampleCauchy, quantileOf(bm::cauchy_distribution<>()), 4000000);
    add("Logistic", sampleLogistic, quantileOf(bm::logistic_distribution<>()), 2000000);
    add("Triangular", sampleTriangular, quantileOf(bm::triangular_distribution<>(-1, 0, 1)),
        2000000);
    for (double k : {0.5, 1.0, 1.5, 4.0})
      add(
          caseName("Weibull", {k}), [k](RandomGenerator& g) { return sampleWeibull(g, k); },
          quantileOf(bm::weibull_distribution<>(k)), 2000000);
    for (double k : {-0.5, 0.0, 3.0})
      add(
          caseName("PowerFunction", {k}),
          [k](RandomGenerator& g) { return samplePowerFunction(g, k); },
          quantileOf(bm::beta_distribution<>(k + 1, 1)), 2000000);
    // Shape 1 and below: the mixture method; above 1: the Cauchy majorant. An acceptance test 1%
    // off changes the density by at most 1% over part of the range, which takes the larger
    // samples.
    // The lambdas capture copies: clang 14 cannot capture structured bindings.
    for (const auto& [shape, size] : {std::pair{0.05, 2000000},
                                      {0.3, 20000000},
                                      {0.9, 20000000},
                                      {1.0, 20000000},
                                      {1.05, 2000000},
                                      {2.5, 10000000},
                                      {7.5, 10000000},
                                      {100.0, 2000000}}) {
      const double a = shape;
      add(
          caseName("Gamma", {a}), [a](RandomGenerator& g) { return sampleGamma(g, a); },
          quantileOf(bm::gamma_distribution<>(a)), size);
    }
    for (const auto& [dof, size] :
         {std::pair{0.5, 2000000}, {2.0, 2000000}, {2.2, 2000000}, {12.0, 10000000}}) {
      const double k = dof;
      add(
          caseName("ChiSquare", {k}), [k](RandomGenerator& g) { return sampleChiSquare(g, k); },
          quantileOf(bm::chi_squared_distribution<>(k)), size);
    }
    for (const auto& shapes : {std::pair{0.5, 0.5}, {1.0, 1.0}, {1.5, 0.7}, {2.0, 5.0}}) {
      const double a = shapes.first;
      const double b = shapes.second;
      add(
          caseName("Beta", {a, b}), [a, b](RandomGenerator& g) { return sampleBeta(g, a, b); },
          quantileOf(bm::beta_distribution<>(a, b)), 2000000);
    }
    for (const auto& dofs : {std::pair{1.0, 1.0}, {2.0, 3.0}, {3.0, 7.0}, {10.0, 20.0}}) {
      const double d1 = dofs.first;
      const double d2 = dofs.second;
      add(
          caseName("F", {d1, d2}),
          [d1, d2](RandomGenerator& g) { return sampleFDistribution(g, d1, d2); },
          quantileOf(bm::fisher_f_distribution<>(d1, d2)), 2000000);
    }
    // At most 2 degrees of freedom: from the definition; above 2: rejection.
    for (const auto& [dof, size] : {std::pair{1.0, 2000000},
                                    {2.0, 2000000},
                                    {2.1, 8000000},
                                    {2.5, 8000000},
                                    {10.0, 2000000},
                                    {100.0, 2000000}}) {
      const double nu = dof;
      add(
          caseName("StudentT", {nu}), [nu](RandomGenerator& g) { return sampleStudentT(g, nu); },
          quantileOf(bm::students_t_distribution<>(nu)), size);
    }
    return v;
  }();
  return cases;
}

class ContinuousFit : public ::testing::TestWithParam<int> {};

TEST_P(ContinuousFit, MatchesItsDistribution) {
  const ContinuousCase& c = continuousCases()[GetParam()];
  auto g = seeded(1000 + GetParam());
  CellCounts cells = cellsFor(c.quantile);
  const int64_t n = samples(c.samples);
  for (int64_t i = 0; i < n; ++i) cells.add(c.sample(*g));
  expectFits(cells);
}

INSTANTIATE_TEST_SUITE_P(Samplers, ContinuousFit,
                         ::testing::Range(0, static_cast<int>(continuousCases().size())),
                         [](const ::testing::TestParamInfo<int>& testInfo) {
                           return continuousCases()[testInfo.param].name;
                         });

// ---- discrete samplers ----

struct DiscreteCase {
  const char* name;
  int64_t (*sample)(RandomGenerator&);  // a category: the value, or the bin it falls in
  double (*probability)(int64_t);       // of a category
  int64_t categories;                   // counted one by one; larger values share one more category
  int64_t samples;                      // in the Release build
  double mean;                          // of the category; NaN: not tested
  double variance;
};

constexpr int32_t kAwkwardBound = (1 << 30) + 1;  // rejects almost half of all words
constexpr int64_t kAwkwardBins = 1024;

int64_t ceilDivide(int64_t a, int64_t b) {
  return (a + b - 1) / b;
}

// Boost counts the failures before the first success; the sampler the trials up to it.
double geometricProbability(double p, int64_t k) {
  return k < 1 ? 0 : bm::pdf(bm::geometric_distribution<>(p), static_cast<double>(k - 1));
}
double binomialProbability(int n, double p, int64_t k) {
  return k > n ? 0 : bm::pdf(bm::binomial_distribution<>(n, p), static_cast<double>(k));
}
double poissonProbability(double lambda, int64_t k) {
  return bm::pdf(bm::poisson_distribution<>(lambda), static_cast<double>(k));
}

const DiscreteCase kDiscrete[] = {
    {"BoundedInt6", [](RandomGenerator& g) -> int64_t { return nextBoundedInt(g, 6); },
     [](int64_t) { return 1.0 / 6; }, 6, 20000000, 2.5, 35.0 / 12},
    {"BoundedInt52", [](RandomGenerator& g) -> int64_t { return nextBoundedInt(g, 52); },
     [](int64_t) { return 1.0 / 52; }, 52, 20000000, 25.5, (52.0 * 52 - 1) / 12},
    // Binned: bin j holds the values v with floor(v * 1024 / n) = j.
    {"BoundedInt2To30Plus1",
     [](RandomGenerator& g) -> int64_t {
       return int64_t{nextBoundedInt(g, kAwkwardBound)} * kAwkwardBins / kAwkwardBound;
     },
     [](int64_t j) {
       return static_cast<double>(ceilDivide((j + 1) * kAwkwardBound, kAwkwardBins) -
                                  ceilDivide(j * kAwkwardBound, kAwkwardBins)) /
              kAwkwardBound;
     },
     kAwkwardBins, 10000000, (kAwkwardBins - 1) / 2.0, (kAwkwardBins * kAwkwardBins - 1) / 12.0},
    {"Geometric0_9", [](RandomGenerator& g) { return sampleGeometric(g, 0.9); },
     [](int64_t k) { return geometricProbability(0.9, k); }, 20, 4000000, 1 / 0.9, 0.1 / 0.81},
    {"Geometric0_5", [](RandomGenerator& g) { return sampleGeometric(g, 0.5); },
     [](int64_t k) { return geometricProbability(0.5, k); }, 60, 4000000, 2, 2},
    {"Geometric0_05", [](RandomGenerator& g) { return sampleGeometric(g, 0.05); },
     [](int64_t k) { return geometricProbability(0.05, k); }, 600, 4000000, 20, 380},
    {"Geometric0_001", [](RandomGenerator& g) { return sampleGeometric(g, 0.001); },
     [](int64_t k) { return geometricProbability(0.001, k); }, 20000, 4000000, 1000, 999000},
    {"Binomial10_0_3", [](RandomGenerator& g) -> int64_t { return sampleBinomial(g, 10, 0.3); },
     [](int64_t k) { return binomialProbability(10, 0.3, k); }, 11, 2000000, 3, 2.1},
    {"Binomial100_0_9", [](RandomGenerator& g) -> int64_t { return sampleBinomial(g, 100, 0.9); },
     [](int64_t k) { return binomialProbability(100, 0.9, k); }, 101, 200000, 90, 9},
    {"Binomial1000_0_002",
     [](RandomGenerator& g) -> int64_t { return sampleBinomial(g, 1000, 0.002); },
     [](int64_t k) { return binomialProbability(1000, 0.002, k); }, 30, 500000, 2, 1.996},
    {"Poisson0_5", [](RandomGenerator& g) -> int64_t { return samplePoisson(g, 0.5); },
     [](int64_t k) { return poissonProbability(0.5, k); }, 20, 4000000, 0.5, 0.5},
    {"Poisson4", [](RandomGenerator& g) -> int64_t { return samplePoisson(g, 4.0); },
     [](int64_t k) { return poissonProbability(4.0, k); }, 40, 1000000, 4, 4},
    {"Poisson150", [](RandomGenerator& g) -> int64_t { return samplePoisson(g, 150.0); },
     [](int64_t k) { return poissonProbability(150.0, k); }, 400, 200000, 150, 150},
    {"Poisson700", [](RandomGenerator& g) -> int64_t { return samplePoisson(g, 700.0); },
     [](int64_t k) { return poissonProbability(700.0, k); }, 1000, 50000, 700, 700},
};

// Cells expecting fewer counts than this are merged with their neighbours: the chi-square
// approximation must hold far into its tail, at the per-test level of about 10^-5.
constexpr double kMinimumExpected = 50;

class DiscreteFit : public ::testing::TestWithParam<int> {};

TEST_P(DiscreteFit, MatchesItsProbabilities) {
  const DiscreteCase& c = kDiscrete[GetParam()];
  auto g = seeded(2000 + GetParam());
  std::vector<int64_t> counts(c.categories + 1, 0);
  const int64_t n = samples(c.samples);
  double sum = 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t category = c.sample(*g);
    ASSERT_GE(category, 0);
    ++counts[std::min(category, c.categories)];
    sum += static_cast<double>(category);
  }
  std::vector<double> probabilities(c.categories + 1);
  double counted = 0;
  for (int64_t k = 0; k < c.categories; ++k) counted += probabilities[k] = c.probability(k);
  probabilities[c.categories] = std::max(0.0, 1 - counted);

  const statistics::ChiSquareResult fit =
      statistics::chiSquareTest(counts, probabilities, kMinimumExpected);
  expectPasses(("chi-square on " + std::to_string(fit.dof) + " dof").c_str(),
               {fit.statistic, fit.pValue});
  // The mean, against the exact one: the most powerful test of a wrong mean or probability.
  const double z =
      (sum / static_cast<double>(n) - c.mean) / std::sqrt(c.variance / static_cast<double>(n));
  expectPasses("mean z-score", {z, statistics::normalTwoSidedTail(z)});
}
constexpr int kHypothesesPerDiscreteCase = 2;

INSTANTIATE_TEST_SUITE_P(Samplers, DiscreteFit,
                         ::testing::Range(0, static_cast<int>(std::size(kDiscrete))),
                         [](const ::testing::TestParamInfo<int>& testInfo) {
                           return std::string(kDiscrete[testInfo.param].name);
                         });

// ---- correlated pairs and unit vectors ----

// Fisher's transform: atanh(r) is about normal with variance 1 / (n - 3).
TestResult correlationTest(const std::vector<double>& x, const std::vector<double>& y, double rho) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (size_t i = 0; i < x.size(); ++i) mx += x[i], my += y[i];
  mx /= n;
  my /= n;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  const double r = sxy / std::sqrt(sxx * syy);
  const double z = (std::atanh(r) - std::atanh(rho)) * std::sqrt(n - 3);
  return {r, statistics::normalTwoSidedTail(z)};
}

const double kCorrelations[] = {0.9, -0.4};
constexpr int kCorrelatedPairHypotheses = 2 * kHypothesesPerFit + 2;

class CorrelatedPairFit : public ::testing::TestWithParam<int> {};

// first = a + b and second = a - b, with a and b independent normals of variances (1 + rho) / 2
// and (1 - rho) / 2: a and b against those normals, their correlation against 0, and the
// correlation of the pair.
TEST_P(CorrelatedPairFit, IndependentNormalHalvesWithTheAskedCorrelation) {
  const double rho = kCorrelations[GetParam()];
  auto g = seeded(3000 + GetParam());
  const int64_t n = samples(10000000);
  CellCounts sums = cellsFor(quantileOf(bm::normal_distribution<>(0, std::sqrt((1 + rho) / 2))));
  CellCounts differences =
      cellsFor(quantileOf(bm::normal_distribution<>(0, std::sqrt((1 - rho) / 2))));
  // The correlations on the first million pairs.
  const int64_t kept = std::min<int64_t>(n, 1000000);
  std::vector<double> first(kept), second(kept), a(kept), b(kept);
  for (int64_t i = 0; i < n; ++i) {
    double x, y;
    sampleCorrelatedNormalPair(*g, rho, x, y);
    sums.add((x + y) / 2);
    differences.add((x - y) / 2);
    if (i < kept) {
      first[i] = x;
      second[i] = y;
      a[i] = (x + y) / 2;
      b[i] = (x - y) / 2;
    }
  }
  expectFits(sums);
  expectFits(differences);
  expectPasses("correlation of the pair", correlationTest(first, second, rho));
  expectPasses("correlation of the halves", correlationTest(a, b, 0));
}

INSTANTIATE_TEST_SUITE_P(Samplers, CorrelatedPairFit,
                         ::testing::Range(0, static_cast<int>(std::size(kCorrelations))));

constexpr int kUnitVectorHypotheses = 5 * kHypothesesPerFit;

// A coordinate of a point uniform on the sphere of d dimensions is 2 X - 1 with X beta((d - 1)
// / 2, (d - 1) / 2): uniform on [-1, 1] for d = 3. In two dimensions the angle is uniform.
TEST(SamplersUnitVectorFit, UniformOnTheSphere) {
  auto g = seeded(3100);
  const int64_t n = samples(3000000);
  auto coordinateCells = [](int d) {
    const bm::beta_distribution<> beta((d - 1) / 2.0, (d - 1) / 2.0);
    return cellsFor([beta](double level) {
      return 2 * (level < 0.5 ? bm::quantile(beta, level)
                              : bm::quantile(bm::complement(beta, 1 - level))) -
             1;
    });
  };
  std::vector<CellCounts> three(3, coordinateCells(3));
  CellCounts tenFirst = coordinateCells(10);
  CellCounts angles =
      cellsFor(quantileOf(bm::uniform_distribution<>(-std::numbers::pi, std::numbers::pi)));
  double v[10];
  for (int64_t i = 0; i < n; ++i) {
    sampleUnitVector(*g, v, 3);
    for (int d = 0; d < 3; ++d) three[d].add(v[d]);
    sampleUnitVector(*g, v, 10);
    tenFirst.add(v[0]);
    sampleUnitVector(*g, v, 2);
    angles.add(std::atan2(v[1], v[0]));
  }
  for (const CellCounts& c : three) expectFits(c);
  expectFits(tenFirst);
  expectFits(angles);
}

TEST(SamplersUnitVector, NormIsOne) {
  auto g = seeded(3002);
  double v[100];
  for (int count : {1, 2, 3, 10, 100}) {
    for (int i = 0; i < 2000; ++i) {
      sampleUnitVector(*g, v, count);
      double sum = 0;
      for (int d = 0; d < count; ++d) sum += v[d] * v[d];
      ASSERT_NEAR(sum, 1.0, 1e-14) << "count " << count;
    }
  }
}

int hypothesesTested() {
  return static_cast<int>(continuousCases().size()) * kHypothesesPerFit +
         static_cast<int>(std::size(kDiscrete)) * kHypothesesPerDiscreteCase +
         static_cast<int>(std::size(kCorrelations)) * kCorrelatedPairHypotheses +
         kUnitVectorHypotheses;
}

}  // namespace
}  // namespace enhance
