// Passes split over threads against the same passes on one thread: identical in every figure,
// every progress call and where they leave the generator.
#include "simulator/engine/threaded_pass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "random/sfmt.h"
#include "simulator/pass/pass_planning.h"
#include "support/fake_pass_environment.h"
#include "support/same_tally.h"

namespace enhance {
namespace {

struct Pass {
  std::unique_ptr<PassResults> results = std::make_unique<PassResults>();
  std::unique_ptr<PassScratch> scratch = std::make_unique<PassScratch>();
  std::unique_ptr<RandomGenerator> g = std::make_unique<RandomGenerator>();
  std::vector<testing::PassCall> calls;
};

Pass runPass(const SimulationParameters& p, uint32_t seed, int threads, uint64_t chunkWords,
             int64_t attemptsPerCall, double stopAfter) {
  Pass pass;
  resetPassResults(*pass.results);
  seedWithInteger(*pass.g, seed);
  testing::FakePassEnvironment environment(
      {.attemptsPerProgressCall = attemptsPerCall, .stopAfterSets = stopAfter});
  runSimulationOnThreads(*pass.g, kDesignMachine, p, planPass(kDesignMachine, p, threads), *pass.results,
                         *pass.scratch, &environment, chunkWords);
  pass.calls = environment.calls;
  return pass;
}

// Alike entry for entry, and so alike in the mean read from them.
void expectSameTally(const ConsumptionTally& a, const ConsumptionTally& b, double sets) {
  testing::expectSameTally(a, b);
  EXPECT_EQ(expectedValue(a, sets), expectedValue(b, sets));
}

// Under the sanitizers every pass runs about twenty times slower: there the passes are cut to a
// tenth, which still spans several chunks.
#ifdef ENHANCE_SANITIZED_TESTS
constexpr double kScale = 0.1;
#else
constexpr double kScale = 1.0;
#endif

TEST(ThreadedPass, EveryThreadCountGivesTheOneThreadResults) {
  struct Case {
    const char* what;
    SimulationParameters p;
    uint64_t chunkWords;  // 0: the pass's own choice
    int64_t attemptsPerCall;
    double stopAfter;
  };
  const Case cases[] = {
      {"long sets, both tallies", {0, 16, 10000, 300, 1, 1}, 1 << 20, 1 << 20, 0},
      {"long sets, own chunks", {0, 16, 10000, 1500, 1, 1}, 0, 1 << 20, 0},
      {"medium sets", {0, 12, 1000, 20000, 1, 1}, 1 << 18, 1 << 16, 0},
      {"short sets, coke", {0, 10, 1000, 20000.7, 1, 0}, 100003, 4096, 0},
      {"the shortest sets", {0, 3, 3, 300000, 1, 1}, 65536, 1000, 0},
      {"never reached: fixed-length sets", {0, 12, 11, 200000, 1, 1}, 99999, 1 << 16, 0},
      {"never reached, own chunks", {0, 12, 11, 2000000, 0, 1}, 0, 1 << 20, 0},
      {"start above the target, +16", {15, 3, 200, 30000, 1, 1}, 1 << 16, 1 << 14, 0},
      {"shorter than one chunk", {0, 12, 1000, 50, 1, 1}, 0, 1 << 20, 0},
      {"ends inside the first chunk", {0, 12, 1000, 500, 1, 1}, 1 << 22, 100, 0},
      {"one set", {3, 7, 30, 1.9, 1, 1}, 0, 1, 0},
      {"stopped by the environment", {0, 12, 1000, 1e12, 1, 1}, 1 << 17, 3000, 4321},
      // Chunks of many segments, whose counts are added unless the pass ends inside one.
      {"many segments a chunk, stopped", {0, 10, 1000, 1e12, 1, 1}, 1 << 22, 5000, 60001},
      {"many segments a chunk, ends inside one", {0, 12, 1000, 20000.5, 1, 1}, 1 << 22, 1 << 16, 0},
      {"many segments, no progress calls", {0, 8, 1000, 400000, 1, 1}, 1 << 22, INT64_MAX, 0},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    if (c.p.repetitions > 100) c.p.repetitions *= kScale;
    const Pass one = runPass(c.p, 20261213, 1, c.chunkWords, c.attemptsPerCall, c.stopAfter);
    for (int threads : {2, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads");
      const Pass many =
          runPass(c.p, 20261213, threads, c.chunkWords, c.attemptsPerCall, c.stopAfter);
      EXPECT_EQ(many.results->successfulSets, one.results->successfulSets);
      expectSameTally(many.results->coke, one.results->coke, one.results->successfulSets);
      expectSameTally(many.results->equipment, one.results->equipment, one.results->successfulSets);
      EXPECT_EQ(many.calls, one.calls);
      // Left where one thread leaves it: the next words agree.
      auto next = std::make_unique<RandomGenerator>(*one.g);
      for (int i = 0; i < 700; ++i) ASSERT_EQ(nextUint32(*many.g), nextUint32(*next));
    }
  }
}

// An environment that throws from a progress call ends the pass with its exception, its workers
// stopped and joined, on any number of threads.
TEST(ThreadedPass, AnExceptionFromTheEnvironmentLeavesNoThreadRunning) {
  struct Thrown {};
  const SimulationParameters p{0, 12, 1000, 1e7, 1, 1};
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    Pass pass;
    resetPassResults(*pass.results);
    seedWithInteger(*pass.g, 7);
    testing::FakePassEnvironment environment({.attemptsPerProgressCall = 1000,
                                              .whenProgress = [](double setsDone) {
                                                if (setsDone > 5000) throw Thrown{};
                                              }});
    EXPECT_THROW(runSimulationOnThreads(*pass.g, kDesignMachine, p, planPass(kDesignMachine, p, threads),
                                        *pass.results, *pass.scratch, &environment, 1 << 16),
                 Thrown);
  }
}

}  // namespace
}  // namespace enhance
