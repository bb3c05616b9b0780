// ENHANCE_SIM_PATH through the real executable: each value it accepts runs the same sets
// silently, and any other is named in one warning line before the fastest forms run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace enhance::testing {
namespace {

// A pass with both tallies over many of the generator's blocks, in sets long and short.
CommandLineRun seededPass(const char* formsValue) {
  if (formsValue == nullptr)
    unsetenv("ENHANCE_SIM_PATH");
  else
    setenv("ENHANCE_SIM_PATH", formsValue, 1);
  CommandLineRun run =
      runSimulatorWithArguments({"--start", "0", "--target", "12", "--attempts", "700", "--sets",
                                 "3000", "--coke", "--equipment", "--seed", "5", "--threads", "1"});
  unsetenv("ENHANCE_SIM_PATH");
  return run;
}

TEST(FormsFromEnvironment, AcceptedValuesRunTheSameSetsSilently) {
  const CommandLineRun fastest = seededPass(nullptr);
  ASSERT_EQ(fastest.exitStatus, 0);
  EXPECT_EQ(fastest.errors, "");
  // Values the CPU cannot run leave the fastest forms, as silently.
  for (const char* value : {"scalar", "avx2", "avx512", "wasm-simd", ""}) {
    const CommandLineRun run = seededPass(value);
    EXPECT_EQ(run.exitStatus, 0) << value;
    EXPECT_EQ(run.errors, "") << value;
    EXPECT_EQ(run.output, fastest.output) << value;
  }
}

TEST(FormsFromEnvironment, AnUnknownValueIsWarnedAboutAndTheFastestFormsRun) {
  const CommandLineRun fastest = seededPass(nullptr);
  for (const char* value : {"avx1024", "AVX2", "scalar "}) {
    const CommandLineRun run = seededPass(value);
    EXPECT_EQ(run.exitStatus, 0) << value;
    EXPECT_EQ(run.errors, "enhance-sim: ignoring ENHANCE_SIM_PATH=" + std::string(value) +
                              " (accepted: scalar, avx2, avx512, wasm-simd); running the "
                              "fastest forms\n");
    EXPECT_EQ(run.output, fastest.output) << value;
  }
}

}  // namespace
}  // namespace enhance::testing
