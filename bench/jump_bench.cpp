// Costs of jumping the generator ahead: the step polynomial (once per process), a prepared jump
// for a distance, one application, and jumpAhead on either side of its plain-refill limit.
#include <benchmark/benchmark.h>

#include "random/internal/block_transition.h"
#include "random/sfmt_jump.h"

namespace enhance {
namespace {

void BM_Jump_FindStepPolynomial(benchmark::State& state) {
  for (auto _ : state) {
    internal::Gf2Polynomial polynomial = internal::findTransitionPolynomial();
    benchmark::DoNotOptimize(polynomial.data());
  }
}
BENCHMARK(BM_Jump_FindStepPolynomial)->Unit(benchmark::kMillisecond);

// What a process now pays before its first jump: the modulus's table, from the checked-in
// polynomial.
void BM_Jump_ModulusFromBuiltInPolynomial(benchmark::State& state) {
  for (auto _ : state) {
    internal::Gf2Modulus modulus = internal::makeModulus(internal::builtInTransitionPolynomial());
    benchmark::DoNotOptimize(modulus.table.data());
  }
}
BENCHMARK(BM_Jump_ModulusFromBuiltInPolynomial)->Unit(benchmark::kMillisecond);

// Argument: log2 of the distance in refills (624 words each); 54 is close to 2^64 words.
void BM_Jump_MakeJump(benchmark::State& state) {
  const uint64_t words = (uint64_t{1} << state.range(0)) * wordsPerBlock();
  internal::transitionModulus();
  for (auto _ : state) {
    JumpPolynomial jump = makeJump(words);
    benchmark::DoNotOptimize(jump.coefficients.data());
  }
}
BENCHMARK(BM_Jump_MakeJump)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(40)
    ->Arg(54)
    ->Unit(benchmark::kMillisecond);

void BM_Jump_ApplyJump(benchmark::State& state) {
  const JumpPolynomial& jump = standardChunkJump();
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  for (auto _ : state) {
    applyJump(jump, g);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_Jump_ApplyJump)->Unit(benchmark::kMillisecond);

// Just below the limit jumpAhead refills; at it, it prepares and applies a jump.
void BM_Jump_JumpAheadAtThePlainLimit(benchmark::State& state) {
  const uint64_t words = (kPlainJumpRefills + state.range(0)) * wordsPerBlock();
  internal::transitionModulus();
  RandomGenerator g{};
  seedWithInteger(g, 1234);
  for (auto _ : state) {
    jumpAhead(g, words);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_Jump_JumpAheadAtThePlainLimit)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
