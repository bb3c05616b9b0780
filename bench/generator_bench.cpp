// Per-output cost of the generator beside the standard library's Mersenne Twisters.
#include <benchmark/benchmark.h>

#include <random>

#include "random/sfmt.h"

namespace enhance {
namespace {

void BM_Sfmt_nextUint32(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  for (auto _ : state) benchmark::DoNotOptimize(nextUint32(g));
}
BENCHMARK(BM_Sfmt_nextUint32);

void BM_Sfmt_nextReal53(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  for (auto _ : state) benchmark::DoNotOptimize(nextReal53(g));
}
BENCHMARK(BM_Sfmt_nextReal53);

void BM_Std_mt19937(benchmark::State& state) {
  std::mt19937 engine(1234);
  for (auto _ : state) benchmark::DoNotOptimize(engine());
}
BENCHMARK(BM_Std_mt19937);

void BM_Std_mt19937_64_uniformReal(benchmark::State& state) {
  std::mt19937_64 engine(1234);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (auto _ : state) benchmark::DoNotOptimize(uniform(engine));
}
BENCHMARK(BM_Std_mt19937_64_uniformReal);

}  // namespace
}  // namespace enhance
