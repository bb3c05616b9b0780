// The progress line of a long pass, driven with explicit times.
#include "simulator/console/progress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "simulator/console/console_environment.h"
#include "support/cp932.h"
#include "support/memory_stream.h"

namespace enhance {
namespace {

using testing::OutputStream;

TEST(Progress, ShownAfterADelayThenAFewTimesASecondThenErased) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8, true};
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

TEST(Progress, ShortPassLeavesNothing) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8, true};
  PassProgress progress;
  startProgress(progress, display, 1e6, 0.0);
  updateProgress(progress, 5e5, 0.9);
  finishProgress(progress);
  EXPECT_EQ(out.contents(), "");
}

TEST(Progress, LineInCp932) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Cp932, true};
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

TEST(Progress, DumbTerminalIsOverwrittenWithSpaces) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8, false};
  PassProgress progress;
  startProgress(progress, display, 9999, 0.0);
  updateProgress(progress, 1000, 1000.0);
  std::string first = "計算中  10.0% (1000 / 9999 セット) 残り約 2:29:59";
  updateProgress(progress, 9998, 1000.25);
  const std::string second = "計算中  99.9% (9998 / 9999 セット) 残り約 0:00";
  finishProgress(progress);
  const int columns = fitToColumns(first.data(), TextEncoding::Utf8, 0);
  // Three columns shorter than the line before: padded so that nothing of it stays.
  EXPECT_EQ(out.contents(),
            "\r" + first + "\r" + second + "   \r" + std::string(columns, ' ') + "\r");
  EXPECT_EQ(out.contents().find('\x1b'), std::string::npos);
}

TEST(Progress, TimeLeftFollowsTheRecentRateAfterAPause) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8, true};
  PassProgress progress;
  startProgress(progress, display, 1e6, 0.0);
  double t = 1.0;
  double sets = 0;
  const auto lastTimeLeft = [&] {
    const std::string shown = out.contents();
    const size_t at = shown.rfind("残り約 ");
    return shown.substr(at + std::string("残り約 ").size(),
                        shown.rfind("\x1b[K") - at - std::string("残り約 ").size());
  };
  // 1000 sets a second; then the job is stopped for 60 s; then 1000 a second again.
  for (; t <= 10.0; t += 0.25) updateProgress(progress, sets = t * 1000, t);
  EXPECT_EQ(lastTimeLeft(), "16:30");  // 990000 sets left
  t += 60.0;
  updateProgress(progress, sets += 250, t);
  EXPECT_NE(lastTimeLeft(), "16:29");  // the pause shows at once...
  for (int i = 0; i < kRateSamples; ++i) updateProgress(progress, sets += 250, t += 0.25);
  EXPECT_EQ(lastTimeLeft(), "16:27");  // ...and is forgotten within a few seconds
}

TEST(Progress, LinesAreCutToTheColumnsAtACharacterBoundary) {
  struct Case {
    const char* utf8;
    int columns;
    const char* kept;
    int used;
  };
  const Case cases[] = {
      {"計算中  25.0%", 0, "計算中  25.0%", 13},  // unknown width: whole
      {"計算中  25.0%", 13, "計算中  25.0%", 13},
      {"計算中  25.0%", 12, "計算中  25.0", 12},
      {"計算中  25.0%", 5, "計算", 4},  // a wide character does not fit in one column
      {"計算中  25.0%", 1, "", 0},
      {"ｾｯﾄ セット", 5, "ｾｯﾄ ", 4},  // half-width katakana take one column
  };
  for (const Case& c : cases) {
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Cp932}) {
      std::string line = encoding == TextEncoding::Utf8 ? c.utf8 : testing::toCp932(c.utf8);
      const int used = fitToColumns(line.data(), encoding, c.columns);
      line.resize(std::strlen(line.c_str()));
      const std::string kept = encoding == TextEncoding::Utf8 ? c.kept : testing::toCp932(c.kept);
      EXPECT_EQ(line, kept) << c.utf8 << " in " << c.columns;
      EXPECT_EQ(used, c.used) << c.utf8 << " in " << c.columns;
    }
  }
}

// The console's environment reads its clock at each progress call and never stops the pass.
class ManualClockConsole : public ConsoleEnvironment {
 public:
  using ConsoleEnvironment::ConsoleEnvironment;
  double time = 0.0;

 protected:
  double now() override { return time; }
};

TEST(Progress, ConsoleEnvironmentReadsItsClockAndNeverStopsThePass) {
  OutputStream out;
  const ProgressDisplay display{out.get(), TextEncoding::Utf8, true};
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
