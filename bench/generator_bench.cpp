// Per-output cost of the generator, with the vector and the plain refill, beside the standard
// library's Mersenne Twisters.
#include <benchmark/benchmark.h>

#include <bit>
#include <random>
#include <type_traits>

#include "random/internal/refill.h"
#include "random/sfmt.h"

namespace enhance {
namespace {

// nextUint32 as built, but refilling with the plain 32-bit-word recursion.
inline uint32_t nextUint32PlainRefill(RandomGenerator& g) {
  if (g.index == kStateWords) [[unlikely]] {
    internal::refillPlain(g.state);
    g.index = 0;
  }
  return g.state[g.index++];
}

inline double nextReal53PlainRefill(RandomGenerator& g) {
  const uint32_t x = nextUint32PlainRefill(g);
  const uint32_t y = nextUint32PlainRefill(g);
  return static_cast<double>(static_cast<int64_t>((uint64_t{y} << 21) | (x >> 11))) * 0x1p-53;
}

// Outputs are taken in batches and folded together, so that each generator keeps its position in
// a register as it would in a caller's loop, and the table shows the cost of an output rather
// than of a store and reload of the position.
constexpr int kBatch = 1024;

// Reals are folded by their bits: a running sum would time the adder's latency instead.
template <typename Output>
uint64_t bitsOf(Output output) {
  if constexpr (std::is_floating_point_v<Output>)
    return std::bit_cast<uint64_t>(output);
  else
    return output;
}

template <typename Next>
void perOutput(benchmark::State& state, Next next) {
  for (auto _ : state) {
    uint64_t fold = 0;
    for (int i = 0; i < kBatch; ++i) fold ^= bitsOf(next());
    benchmark::DoNotOptimize(fold);
  }
  state.counters["per_output"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Sfmt_nextUint32(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  perOutput(state, [&] { return nextUint32(g); });
}
BENCHMARK(BM_Sfmt_nextUint32);

void BM_SfmtPlainRefill_nextUint32(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  perOutput(state, [&] { return nextUint32PlainRefill(g); });
}
BENCHMARK(BM_SfmtPlainRefill_nextUint32);

void BM_Std_mt19937(benchmark::State& state) {
  std::mt19937 engine(1234);
  perOutput(state, [&] { return engine(); });
}
BENCHMARK(BM_Std_mt19937);

void BM_Sfmt_nextReal53(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  perOutput(state, [&] { return nextReal53(g); });
}
BENCHMARK(BM_Sfmt_nextReal53);

void BM_SfmtPlainRefill_nextReal53(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  perOutput(state, [&] { return nextReal53PlainRefill(g); });
}
BENCHMARK(BM_SfmtPlainRefill_nextReal53);

void BM_Std_mt19937_64_uniformReal(benchmark::State& state) {
  std::mt19937_64 engine(1234);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  perOutput(state, [&] { return uniform(engine); });
}
BENCHMARK(BM_Std_mt19937_64_uniformReal);

// One regeneration of the whole state (624 words).
void BM_RefillSse2(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  for (auto _ : state) {
    refillBlock(g);
    benchmark::DoNotOptimize(g.state[0]);
  }
}
BENCHMARK(BM_RefillSse2);

void BM_RefillPlain(benchmark::State& state) {
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  for (auto _ : state) {
    internal::refillPlain(g.state);
    benchmark::DoNotOptimize(g.state[0]);
  }
}
BENCHMARK(BM_RefillPlain);

}  // namespace
}  // namespace enhance
