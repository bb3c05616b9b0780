// --log end to end: the text, JSON and CSV reports of a player's log, and a bad log refused with
// its one line before anything is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/command_run.h"
#include "support/json_path.h"

namespace enhance {
namespace {

using Json = nlohmann::json;
using testing::CommandRun;
using testing::jsonAt;

CommandRun runWith(std::vector<std::string> args) {
  return testing::runCommand(std::move(args), 7, "");
}

// A log in the test's temporary folder for the length of a test.
class LogFile {
 public:
  LogFile(const std::string& name, const std::string& contents)
      : path_(::testing::TempDir() + name) {
    std::ofstream(path_, std::ios::binary) << contents;
  }
  ~LogFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// `successes` successes and `failures` failures (or destructions) at `level`.
std::string lines(int level, int successes, int failures, const char* failure = "failure") {
  std::string text;
  for (int i = 0; i < successes; ++i) text += std::to_string(level) + ",success\n";
  for (int i = 0; i < failures; ++i) text += std::to_string(level) + "," + failure + "\n";
  return text;
}

std::vector<std::string> exactWith(const std::string& log) {
  return {"--exact", "--start", "0", "--target", "12", "--attempts", "100", "--log", log};
}

// +0 5 of 5 (sure), +8 4 of 10 (0.537), +10 3 of 20 (0.339). From Python at authoring time:
// G = 2 sum O ln(O/E) = 4.412379282157694 on 2 degrees, p = exp(-G/2) = 0.11011944473549257;
// +10's exact test 0.09698010899309481 (fractions), its interval [0.0320709, 0.3789268] (the
// tails' equations solved by bisection); +0's low end 0.025^(1/5) = 0.4781762498950185.
const std::string kFittingLog =
    "level,result\n" + lines(0, 5, 0) + lines(8, 4, 6) + lines(10, 3, 17, "destroyed");

TEST(LogOption, TheTextSaysWhetherTheLogFitsAndWhichLevelsStandOut) {
  const LogFile fitting("fitting_log.csv", kFittingLog);
  CommandRun run = runWith(exactWith(fitting.path()));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string fits =
      "\n★☆試行の記録(35回)と公表の成功率☆★\n\n"
      "記録は公表の成功率どおりと見てよい結果です(5%水準のG検定：G=4.4124、自由度2、p値0.1101)\n"
      "  +0：5回中5回成功(100.00%) 公表100.00% p値1 95%区間47.82～100.00%\n";
  EXPECT_NE(run.out.find(fits), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  +10：20回中3回成功(15.00%) 公表33.90% p値0.09698 95%区間3.21～37.89%\n"
                         "  5%水準で公表の成功率から外れた段はありません\n"),
            std::string::npos)
      << run.out;
  // +10 0 of 30: its own test gives 0.661^30 = 6.092e-06 (interval to 1 - 0.025^(1/30)); with
  // +8, G = 25.594249182178928, p = 2.7687e-06.
  const LogFile off("off_log.csv",
                    "level,result\n" + lines(8, 4, 6) + lines(10, 0, 30, "destroyed"));
  run = runWith(exactWith(off.path()));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.out.find("記録は公表の成功率どおりとは言えません(5%水準のG検定：G=25.5942、自由度2、"
                   "p値2.769e-06)\n"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  +10：30回中0回成功(0.00%) 公表33.90% p値6.092e-06 95%区間0.00～11.57%\n"
                         "  +10 は5%水準で公表の成功率から外れています\n"),
            std::string::npos)
      << run.out;
  // Only sure levels: nothing to test, said so.
  const LogFile sure("sure_log.csv", "level,result\n" + lines(1, 3, 0));
  run = runWith(exactWith(sure.path()));
  EXPECT_NE(run.out.find("成功率が0%か100%の段の記録だけなので、検定はできません\n"),
            std::string::npos)
      << run.out;
}

TEST(LogOption, JsonAndCsvCarryEachLevelAndTheGTest) {
  const LogFile fitting("fitting_log.csv", kFittingLog);
  std::vector<std::string> args = exactWith(fitting.path());
  args.insert(args.end(), {"--format", "json"});
  const CommandRun run = runWith(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json v = testing::parsedJson(run.out);
  ASSERT_TRUE(v.contains("log"));
  const Json& log = v["log"];
  EXPECT_EQ(log["attempts"], 35);
  EXPECT_NEAR(log["g"].get<double>(), 4.412379282157694, 1e-12);
  EXPECT_EQ(log["df"], 2);
  EXPECT_NEAR(log["p_value"].get<double>(), 0.11011944473549257, 1e-13);
  ASSERT_EQ(log["levels"].size(), 3u);
  const Json& ten = log["levels"][2];
  EXPECT_EQ(ten["level"], 10);
  EXPECT_EQ(ten["attempts"], 20);
  EXPECT_EQ(ten["successes"], 3);
  EXPECT_EQ(ten["published"], 0.339);
  EXPECT_NEAR(ten["p_value"].get<double>(), 0.09698010899309481, 1e-12);
  EXPECT_NEAR(ten["interval95"][0].get<double>(), 0.03207093718546371, 1e-10);
  EXPECT_NEAR(ten["interval95"][1].get<double>(), 0.37892682654531407, 1e-10);
  EXPECT_NEAR(log["levels"][0]["interval95"][0].get<double>(), 0.4781762498950185, 1e-12);
  EXPECT_EQ(log["levels"][0]["interval95"][1], 1.0);
  // The CSV is the JSON flattened: each level under its place, the interval's two ends.
  args.back() = "csv";
  const std::string csv = runWith(args).out;
  const size_t newline = csv.find('\n');
  const std::string header = csv.substr(0, newline) + ",";  // every column followed by a comma
  for (const char* column :
       {"log.attempts", "log.levels.0.level", "log.levels.2.p_value", "log.levels.2.interval95.low",
        "log.levels.2.interval95.high", "log.g", "log.df", "log.p_value"})
    EXPECT_NE(header.find(std::string(",") + column + ","), std::string::npos) << column;
}

TEST(LogOption, ABadLogIsOneLineAndNothingElse) {
  const LogFile bad("bad_log.csv", "level,result\n8,success\n8,destroyed\n");
  const std::string page = ::testing::TempDir() + "bad_log_page.html";
  std::remove(page.c_str());
  for (const bool exact : {true, false}) {
    std::vector<std::string> args = {"--start", "0",     "--target", "12",       "--attempts",
                                     "100",     "--log", bad.path(), "--report", page};
    if (exact)
      args.insert(args.begin(), "--exact");
    else
      args.insert(args.end(), {"--sets", "100", "--seed", "1"});
    const CommandRun run = runWith(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "enhance-sim: " + bad.path() +
                           ":3: +8 の失敗では装備を失わないので destroyed はありえません\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.seedsAsked + run.passes, 0);
    EXPECT_FALSE(std::ifstream(page).good()) << "a page was written";
  }
  // A missing file: its line alone; an empty name is the command line's fault.
  const std::string missing = ::testing::TempDir() + "no-such-log.csv";
  CommandRun run = runWith(exactWith(missing));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("enhance-sim: " + missing + ": 読み込めません(", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  run = runWith(exactWith(""));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "enhance-sim: --log に「」は指定できません(試行の記録(CSV)のファイル名)\n"
            "使い方は enhance-sim --help で表示されます\n");
}

}  // namespace
}  // namespace enhance
