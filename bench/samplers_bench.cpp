// Time per deviate of each sampler beside the standard library's equivalent on std::mt19937_64
// (where it has one). Pairs share a name: ours/Normal beside stdlib/Normal.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "random/samplers.h"

namespace enhance {
namespace {

template <typename Sample>
void ours(benchmark::State& state, Sample sample) {
  auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, 1234);
  for (auto _ : state) benchmark::DoNotOptimize(sample(*g));
}

template <typename Distribution>
void stdlib(benchmark::State& state, Distribution distribution) {
  std::mt19937_64 engine(1234);
  for (auto _ : state) benchmark::DoNotOptimize(distribution(engine));
}

constexpr int32_t kAwkwardBound = (1 << 30) + 1;  // rejects almost half of all words

BENCHMARK_CAPTURE(ours, BoundedInt6, [](RandomGenerator& g) { return nextBoundedInt(g, 6); });
BENCHMARK_CAPTURE(stdlib, BoundedInt6, std::uniform_int_distribution<int32_t>(0, 5));
BENCHMARK_CAPTURE(ours, BoundedInt2To30Plus1,
                  [](RandomGenerator& g) { return nextBoundedInt(g, kAwkwardBound); });
BENCHMARK_CAPTURE(stdlib, BoundedInt2To30Plus1,
                  std::uniform_int_distribution<int32_t>(0, kAwkwardBound - 1));

BENCHMARK_CAPTURE(ours, Normal, [](RandomGenerator& g) { return sampleNormal(g); });
BENCHMARK_CAPTURE(stdlib, Normal, std::normal_distribution<double>());
BENCHMARK_CAPTURE(ours, Exponential, [](RandomGenerator& g) { return sampleExponential(g); });
BENCHMARK_CAPTURE(stdlib, Exponential, std::exponential_distribution<double>());

BENCHMARK_CAPTURE(ours, Gamma0_3, [](RandomGenerator& g) { return sampleGamma(g, 0.3); });
BENCHMARK_CAPTURE(stdlib, Gamma0_3, std::gamma_distribution<double>(0.3));
BENCHMARK_CAPTURE(ours, Gamma1_5, [](RandomGenerator& g) { return sampleGamma(g, 1.5); });
BENCHMARK_CAPTURE(stdlib, Gamma1_5, std::gamma_distribution<double>(1.5));
BENCHMARK_CAPTURE(ours, Gamma7_5, [](RandomGenerator& g) { return sampleGamma(g, 7.5); });
BENCHMARK_CAPTURE(stdlib, Gamma7_5, std::gamma_distribution<double>(7.5));
BENCHMARK_CAPTURE(ours, ChiSquare3, [](RandomGenerator& g) { return sampleChiSquare(g, 3.0); });
BENCHMARK_CAPTURE(stdlib, ChiSquare3, std::chi_squared_distribution<double>(3.0));
BENCHMARK_CAPTURE(ours, Beta2_5, [](RandomGenerator& g) { return sampleBeta(g, 2.0, 5.0); });
BENCHMARK_CAPTURE(ours, F3_7, [](RandomGenerator& g) { return sampleFDistribution(g, 3.0, 7.0); });
BENCHMARK_CAPTURE(stdlib, F3_7, std::fisher_f_distribution<double>(3.0, 7.0));
BENCHMARK_CAPTURE(ours, StudentT2, [](RandomGenerator& g) { return sampleStudentT(g, 2.0); });
BENCHMARK_CAPTURE(stdlib, StudentT2, std::student_t_distribution<double>(2.0));
BENCHMARK_CAPTURE(ours, StudentT10, [](RandomGenerator& g) { return sampleStudentT(g, 10.0); });
BENCHMARK_CAPTURE(stdlib, StudentT10, std::student_t_distribution<double>(10.0));

BENCHMARK_CAPTURE(ours, Cauchy, [](RandomGenerator& g) { return sampleCauchy(g); });
BENCHMARK_CAPTURE(stdlib, Cauchy, std::cauchy_distribution<double>());
BENCHMARK_CAPTURE(ours, Logistic, [](RandomGenerator& g) { return sampleLogistic(g); });
BENCHMARK_CAPTURE(ours, Weibull1_5, [](RandomGenerator& g) { return sampleWeibull(g, 1.5); });
BENCHMARK_CAPTURE(stdlib, Weibull1_5, std::weibull_distribution<double>(1.5));
BENCHMARK_CAPTURE(ours, PowerFunction3,
                  [](RandomGenerator& g) { return samplePowerFunction(g, 3.0); });
BENCHMARK_CAPTURE(ours, Triangular, [](RandomGenerator& g) { return sampleTriangular(g); });

// std counts the failures before the first success, we the trials up to it: same cost.
BENCHMARK_CAPTURE(ours, Geometric0_2, [](RandomGenerator& g) { return sampleGeometric(g, 0.2); });
BENCHMARK_CAPTURE(stdlib, Geometric0_2, std::geometric_distribution<int64_t>(0.2));
BENCHMARK_CAPTURE(ours, Binomial20_0_3,
                  [](RandomGenerator& g) { return sampleBinomial(g, 20, 0.3); });
BENCHMARK_CAPTURE(stdlib, Binomial20_0_3, std::binomial_distribution<int32_t>(20, 0.3));
BENCHMARK_CAPTURE(ours, Binomial1000_0_3,
                  [](RandomGenerator& g) { return sampleBinomial(g, 1000, 0.3); });
BENCHMARK_CAPTURE(stdlib, Binomial1000_0_3, std::binomial_distribution<int32_t>(1000, 0.3));
BENCHMARK_CAPTURE(ours, Poisson4, [](RandomGenerator& g) { return samplePoisson(g, 4.0); });
BENCHMARK_CAPTURE(stdlib, Poisson4, std::poisson_distribution<int32_t>(4.0));
BENCHMARK_CAPTURE(ours, Poisson100, [](RandomGenerator& g) { return samplePoisson(g, 100.0); });
BENCHMARK_CAPTURE(stdlib, Poisson100, std::poisson_distribution<int32_t>(100.0));

BENCHMARK_CAPTURE(ours, CorrelatedPair0_3, [](RandomGenerator& g) {
  double first;
  double second;
  sampleCorrelatedNormalPair(g, 0.3, first, second);
  return first + second;
});
BENCHMARK_CAPTURE(ours, UnitVector3, [](RandomGenerator& g) {
  double values[3];
  sampleUnitVector(g, values, 3);
  return values[0];
});

}  // namespace
}  // namespace enhance
