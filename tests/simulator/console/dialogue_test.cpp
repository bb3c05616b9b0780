// The dialogue in-process, with a fixed seed per pass: golden reports for known seeds.
#include "simulator/console/dialogue.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "simulator/console/console_environment.h"
#include "support/dialogue_run.h"
#include "support/fake_pass_environment.h"
#include "support/memory_stream.h"
#include "support/transcript.h"

namespace enhance {
namespace {

using testing::FakePassEnvironment;
using testing::OutputStream;

struct Conversation {
  std::string transcript;
  std::vector<size_t> outputAtSeeding;
};

// `threads`: 0 leaves the choice to the dialogue.
Conversation converse(const std::string& input, std::vector<uint32_t> seeds, int threads = 0) {
  OutputStream out;
  // How much output each pass had seen when it was seeded.
  std::vector<size_t> outputAtSeeding;
  FakePassEnvironment environment({.seeds = std::move(seeds), .whenSeeded = [&] {
                                     outputAtSeeding.push_back(out.contents().size());
                                   }});
  EXPECT_EQ(testing::runDialogueInto(out, input, environment, environment, threads), 0);
  return {out.contents(), outputAtSeeding};
}

// The report from its heading to the continuation question.
std::string reportOf(const std::string& transcript, size_t from = 0) {
  const size_t start = transcript.find("★☆Result☆★", from);
  const size_t end = transcript.find(testing::kAskContinue, start);
  return transcript.substr(start, end - start);
}

TEST(Dialogue, GoldenReportsForFixedSeeds) {
  struct Case {
    uint32_t seed;
    const char* answers;
    const char* report;
  };
  const Case cases[] = {
      {20261213, "0 12 1000 2000 1 1 0",
       "+0からスタート、+12を目標として1000回強化機に突っ込む\n"
       "↑を1セットとして2000回繰り返し試した所、1412回目標を達成しました\n\n"
       "成功率：70.6000%\n\n"
       "最大使用コークス数：5293個\n最小使用コークス数：80個\n"
       "使用コークス数期待値：2005.6218個\n\n"
       "最大使用装備数：19個\n最小使用装備数：1個\n使用装備数期待値：5.3010個\n\n"},
      {1, "0 16 10000 300 1 1 0",
       "+0からスタート、+16を目標として10000回強化機に突っ込む\n"
       "↑を1セットとして300回繰り返し試した所、2回目標を達成しました\n\n"
       "成功率：0.6667%\n\n"
       "最大使用コークス数：31290個\n最小使用コークス数：8075個\n"
       "使用コークス数期待値：19682.5000個\n\n"
       "最大使用装備数：69個\n最小使用装備数：14個\n使用装備数期待値：41.5000個\n\n"},
      // Every set loses a piece: at +15 by failing, or at +16 after succeeding.
      {4242, "15 1 50 1000 1 1 0",
       "+15からスタート、+1を目標として50回強化機に突っ込む\n"
       "↑を1セットとして1000回繰り返し試した所、1000回目標を達成しました\n\n"
       "成功率：100.0000%\n\n"
       "最大使用コークス数：36個\n最小使用コークス数：18個\n"
       "使用コークス数期待値：19.8000個\n\n"
       "最大使用装備数：2個\n最小使用装備数：2個\n使用装備数期待値：2.0000個\n\n"},
      {0, "5 5 20 1000.5 1 0 0",
       "+5からスタート、+5を目標として20回強化機に突っ込む\n"
       "↑を1セットとして1000回繰り返し試した所、999回目標を達成しました\n\n"
       "成功率：99.8501%\n\n"
       "最大使用コークス数：125個\n最小使用コークス数：11個\n"
       "使用コークス数期待値：42.2963個\n\n"},
      // A seed above 2^31, and the pieces of equipment counted without the coke.
      {3000000000u, "0 13 10000 500 0 1 0",
       "+0からスタート、+13を目標として10000回強化機に突っ込む\n"
       "↑を1セットとして500回繰り返し試した所、460回目標を達成しました\n\n"
       "成功率：92.0000%\n\n"
       "最大使用装備数：142個\n最小使用装備数：1個\n使用装備数期待値：44.4848個\n\n"},
  };
  for (const Case& c : cases) {
    // The same on any number of threads, more than the cores included (fewer of them at a
    // sanitizer's speed; the threaded-pass tests cover the rest there).
#ifdef ENHANCE_SANITIZED_TESTS
    for (int threads : {0, 3}) {
#else
    for (int threads : {0, 1, 2, 3, 8}) {
#endif
      const std::string transcript = converse(c.answers, {c.seed}, threads).transcript;
      EXPECT_EQ(reportOf(transcript), std::string("★☆Result☆★\n\n") + c.report)
          << c.answers << " on " << threads << " threads";
    }
  }
}

TEST(Dialogue, EachPassIsSeededBeforeItsPrompts) {
  const auto [transcript, outputAtSeeding] =
      converse("0 12 100 300 1 1 1 2 0 12 100 300 1 1 0", {7, 8, 7});
  ASSERT_EQ(outputAtSeeding.size(), 3u);
  // Pass 1 is seeded after the banner and before the first prompt; pass 3 before its prompts.
  EXPECT_EQ(outputAtSeeding[0], testing::kBanner.size());
  EXPECT_EQ(
      transcript.compare(outputAtSeeding[2], testing::kAskInitial.size(), testing::kAskInitial), 0);
  const size_t first = transcript.find("★☆Result☆★");
  const size_t second = transcript.find("★☆Result☆★", first + 1);
  const size_t third = transcript.find("★☆Result☆★", second + 1);
  // Pass 2 reuses the values with its own seed; pass 3 asks again and, seeded alike, repeats
  // pass 1 exactly: no statistic carries over from one pass to the next.
  EXPECT_NE(reportOf(transcript, first), reportOf(transcript, second));
  EXPECT_EQ(reportOf(transcript, first), reportOf(transcript, third));
}

// The console's environment with seed 1 and a clock that moves 0.6 s at each reading: a line at
// every progress call from the second on.
class FastClockConsole : public ConsoleEnvironment, public SeedSource {
 public:
  using ConsoleEnvironment::ConsoleEnvironment;
  uint32_t seedForPass() override { return 1; }

 protected:
  double now() override { return time_ += 0.6; }

 private:
  double time_ = 0.0;
};

TEST(Dialogue, LongPassShowsProgressAndErasesItBeforeTheReport) {
  // 0 -> +3 in 3 attempts: two million sets make several ticks of the progress observer.
  OutputStream out;
  const ProgressDisplay progress{out.get(), TextEncoding::Utf8, true};
  FastClockConsole environment(&progress);
  EXPECT_EQ(testing::runDialogueInto(out, "0 3 3 2000000 0 0 0", environment, environment), 0);
  const std::string transcript = out.contents();

  using namespace testing;
  const std::string before = kBanner + kAllPrompts + kAnnouncement;
  const std::string after = zeroToThreeReport("2000000") + kAskContinue;
  ASSERT_GT(transcript.size(), before.size() + after.size());
  EXPECT_EQ(transcript.substr(0, before.size()), before);
  EXPECT_EQ(transcript.substr(transcript.size() - after.size()), after);
  const std::string shown =
      transcript.substr(before.size(), transcript.size() - before.size() - after.size());
  const std::regex linesThenErase(
      "(\r計算中 [ 0-9]{3}\\.[0-9]% \\([0-9]+ / 2000000 セット\\) 残り約 [0-9]+:[0-9]{2}"
      "\x1b\\[K)+\r\x1b\\[K");
  EXPECT_TRUE(std::regex_match(shown, linesThenErase)) << shown;
}

}  // namespace
}  // namespace enhance
