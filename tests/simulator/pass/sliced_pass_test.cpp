// A pass run in slices, as the page runs one, against the same pass run unbroken as the command
// line runs it: the same figures, and the generator left at the same word.
#include "simulator/pass/sliced_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "random/sfmt.h"
#include "simulator/pass/seeded_pass.h"
#include "support/fake_pass_environment.h"
#include "support/same_tally.h"

namespace enhance {
namespace {

using testing::expectSameTally;

TEST(SlicedPass, SlicesAddUpToTheUnbrokenPass) {
  struct Case {
    const char* what;
    SimulationParameters p;
    int64_t attemptsPerSlice;
  };
  const Case cases[] = {
      // Long sets with costs and seldom a success: successes are replayed.
      {"long sets, replayed successes", {0, 14, 2000, 400, 1, 1}, 50000},
      {"short sets, a set a slice", {0, 3, 3, 1000.5, 1, 1}, 1},
      {"medium sets, coke only", {2, 11, 300, 5000, 1, 0}, 7777},
      {"one slice for all", {0, 8, 100, 2000, 0, 1}, INT64_MAX},
  };
  constexpr uint32_t kSeed = 4242;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto unbrokenGenerator = std::make_unique<RandomGenerator>();
    const PassResultsHolder unbroken = newPassResults();
    const auto scratch = std::make_unique<PassScratch>();
    testing::FakePassEnvironment environment;
    runSeededPass(*unbrokenGenerator, kDesignMachine, kSeed, c.p, 1, *unbroken, *scratch,
                  environment);

    const auto slicedGenerator = std::make_unique<RandomGenerator>();
    SlicedPass sliced{};
    startSlicedPass(sliced, *slicedGenerator, kDesignMachine, kSeed, c.p);
    double before = 0.0;
    int slices = 0;
    for (;;) {
      const double done = runPassSlice(sliced, *slicedGenerator, c.attemptsPerSlice);
      if (done == before) break;
      ASSERT_GT(done, before);
      before = done;
      ++slices;
    }
    EXPECT_EQ(before, std::floor(c.p.repetitions));
    if (c.attemptsPerSlice < 100) {
      EXPECT_GT(slices, 100);
    }

    EXPECT_EQ(sliced.results->successfulSets, unbroken->successfulSets);
    expectSameTally(sliced.results->coke, unbroken->coke);
    expectSameTally(sliced.results->equipment, unbroken->equipment);
    for (int i = 0; i < 700; ++i)
      ASSERT_EQ(nextUint32(*slicedGenerator), nextUint32(*unbrokenGenerator));
  }
}

}  // namespace
}  // namespace enhance
