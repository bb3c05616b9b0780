// The progress line of a long pass, driven with explicit times.
#include "simulator/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "simulator/console_environment.h"
#include "support/cp932.h"
#include "support/memory_stream.h"

namespace enhance {
namespace {

using testing::OutputStream;

TEST(Progress, ShownAfterADelayThenAFewTimesASecondThenErased) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8};
  PassProgress progress;
  startProgress(progress, display, 1000, 100.0);
  updateProgress(progress, 10, 100.5);
  EXPECT_EQ(out.contents(), "");
  updateProgress(progress, 250, 101.0);
  const std::string first = "\r計算中  25.0% (250 / 1000 セット) 残り約 0:03\x1b[K";
  EXPECT_EQ(out.contents(), first);
  updateProgress(progress, 300, 101.2);  // too soon after the last line
  EXPECT_EQ(out.contents(), first);
  updateProgress(progress, 999, 101.25);  // rounded down: not 100.0 before the end
  const std::string second = "\r計算中  99.9% (999 / 1000 セット) 残り約 0:00\x1b[K";
  EXPECT_EQ(out.contents(), first + second);
  finishProgress(progress);
  EXPECT_EQ(out.contents(), first + second + "\r\x1b[K");
}

// A pass that finishes within 0.9 s of its start never printed a line, so finishing writes no
// erase sequence either.
TEST(Progress, ShortPassLeavesNothing) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8};
  PassProgress progress;
  startProgress(progress, display, 1e6, 0.0);
  updateProgress(progress, 5e5, 0.9);
  finishProgress(progress);
  EXPECT_EQ(out.contents(), "");
}

// 1e9 of 3e9 sets in 3600 s leaves 2e9 sets at the same rate, 7200 s, shown as 2:00:00. Only the
// text between \r and \x1b[K is converted to CP932; the control bytes stay as they are.
TEST(Progress, LineInCp932) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Cp932};
  PassProgress progress;
  startProgress(progress, display, 3e9, 0.0);
  updateProgress(progress, 1e9, 3600.0);
  std::string expected = "\r";
  expected += testing::toCp932("計算中  33.3% (1000000000 / 3000000000 セット) 残り約 2:00:00");
  expected += "\x1b[K";
  EXPECT_EQ(out.contents(), expected);
}

// Seconds round to the nearest whole second: 59.4 gives 0:59, 59.6 gives 1:00, and 3599.5 crosses
// into h:mm:ss. Hours have no upper limit: 9e15 s is 2.5e12 hours, which still fits the 32-byte
// buffer.
TEST(Progress, TimeLeft) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0:00"},           {0.4, "0:00"},
      {59.4, "0:59"},          {59.6, "1:00"},
      {605.0, "10:05"},        {3599.4, "59:59"},
      {3599.5, "1:00:00"},     {3661.0, "1:01:01"},
      {360000.0, "100:00:00"}, {9.0e15, "2500000000000:00:00"},
  };
  for (const auto& [seconds, expected] : cases) {
    char buffer[32];
    formatTimeLeft(seconds, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, expected) << seconds;
  }
}

// The console's environment reads its clock at each progress call and never stops the pass.
class ManualClockConsole : public ConsoleEnvironment {
 public:
  using ConsoleEnvironment::ConsoleEnvironment;
  // Set by the test before each call; now() reports it as the current time.
  double time = 0.0;

 protected:
  double now() override { return time; }
};

// passStarted(8) at time 0 and 4 sets at 2.0 s give a rate of 2 a second, so the 4 sets left take
// 2 s. passProgress returns true on each call, which lets the pass go on.
TEST(Progress, ConsoleEnvironmentReadsItsClockAndNeverStopsThePass) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8};
  ManualClockConsole console(&display);
  console.passStarted(8);
  console.time = 0.5;
  EXPECT_TRUE(console.passProgress(2));
  EXPECT_EQ(out.contents(), "");
  console.time = 2.0;
  EXPECT_TRUE(console.passProgress(4));
  EXPECT_EQ(out.contents(), "\r計算中  50.0% (4 / 8 セット) 残り約 0:02\x1b[K");
  console.passFinished();
  EXPECT_EQ(out.contents(), "\r計算中  50.0% (4 / 8 セット) 残り約 0:02\x1b[K\r\x1b[K");
}

}  // namespace
}  // namespace enhance
