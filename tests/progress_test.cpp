// The progress line of a long pass, driven with explicit times.
#include "simulator/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "support/cp932.h"
#include "support/memory_stream.h"

namespace enhance {
namespace {

using testing::OutputStream;

double neverCalled() {
  return -1.0;
}

TEST(Progress, ShownAfterADelayThenAFewTimesASecondThenErased) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8, neverCalled};
  PassProgress progress;
  startProgress(progress, display, 1000.9, 100.0);  // 1000 sets are run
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

TEST(Progress, ShortPassLeavesNothing) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8, neverCalled};
  PassProgress progress;
  startProgress(progress, display, 1e6, 0.0);
  updateProgress(progress, 5e5, 0.9);
  finishProgress(progress);
  EXPECT_EQ(out.contents(), "");
}

TEST(Progress, LineInCp932) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Cp932, neverCalled};
  PassProgress progress;
  startProgress(progress, display, 3e9, 0.0);
  updateProgress(progress, 1e9, 3600.0);
  std::string expected = "\r";
  expected += testing::toCp932("計算中  33.3% (1000000000 / 3000000000 セット) 残り約 2:00:00");
  expected += "\x1b[K";
  EXPECT_EQ(out.contents(), expected);
}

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

// The observer reads the display's clock at each tick.
double gNow;
double fakeClock() {
  return gNow;
}

TEST(Progress, ObserverReadsTheClockAndNeverStopsThePass) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8, fakeClock};
  PassProgress progress;
  startProgress(progress, display, 8, 0.0);
  const PassObserver observer = progressObserver(progress);
  EXPECT_EQ(observer.attemptsPerTick, kAttemptsPerProgressTick);
  gNow = 0.5;
  EXPECT_TRUE(observer.onTick(observer.context, 2));
  EXPECT_EQ(out.contents(), "");
  gNow = 2.0;
  EXPECT_TRUE(observer.onTick(observer.context, 4));
  EXPECT_EQ(out.contents(), "\r計算中  50.0% (4 / 8 セット) 残り約 0:02\x1b[K");
}

}  // namespace
}  // namespace enhance
