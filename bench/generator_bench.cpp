// Per-output cost of the generator, with each refill path, beside the standard
// library's Mersenne Twisters.
#include <benchmark/benchmark.h>

#include <bit>
#include <iterator>
#include <random>
#include <type_traits>

#include "random/refill_form.h"
#include "random/sfmt.h"

namespace enhance {
namespace {

// Runs the benchmark with the refill path numbered state.range(0), named in the label, and
// goes back to the fastest path afterwards; a path this CPU lacks is reported as skipped.
class PathScope {
 public:
  explicit PathScope(benchmark::State& state) {
    const RefillForm path = kAllRefillForms[state.range(0)];
    state.SetLabel(formName(path));
    available_ = forceForm(path);
    if (!available_) state.SkipWithError("refill path not available on this CPU");
  }
  ~PathScope() { forceForm(fastestForm<RefillForm>()); }
  bool available() const { return available_; }

 private:
  bool available_;
};

constexpr int kRefillPaths = static_cast<int>(std::size(kAllRefillForms));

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
  const PathScope path(state);
  if (!path.available()) return;
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  perOutput(state, [&] { return nextUint32(g); });
}
BENCHMARK(BM_Sfmt_nextUint32)->DenseRange(0, kRefillPaths - 1);

void BM_Std_mt19937(benchmark::State& state) {
  std::mt19937 engine(1234);
  perOutput(state, [&] { return engine(); });
}
BENCHMARK(BM_Std_mt19937);

void BM_Sfmt_nextReal53(benchmark::State& state) {
  const PathScope path(state);
  if (!path.available()) return;
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  perOutput(state, [&] { return nextReal53(g); });
}
BENCHMARK(BM_Sfmt_nextReal53)->DenseRange(0, kRefillPaths - 1);

void BM_Std_mt19937_64_uniformReal(benchmark::State& state) {
  std::mt19937_64 engine(1234);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  perOutput(state, [&] { return uniform(engine); });
}
BENCHMARK(BM_Std_mt19937_64_uniformReal);

// One regeneration of the whole state (624 words).
void BM_Refill(benchmark::State& state) {
  const PathScope path(state);
  if (!path.available()) return;
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  for (auto _ : state) {
    refillBlock(g);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_Refill)->DenseRange(0, kRefillPaths - 1);

}  // namespace
}  // namespace enhance
