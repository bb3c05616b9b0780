// The real executable through pipes: the bytes a player's console or script receives.
#include <gtest/gtest.h>

#include <string>

#include "support/cp932.h"
#include "support/run_program.h"
#include "support/transcript.h"

namespace enhance::testing {
namespace {

TEST(EndToEnd, ZeroToThreeTranscriptIsExact) {
  const ProgramRun run = runSimulator("0 3 3 10 0 0 0\n");
  EXPECT_EQ(run.exitStatus, 0);
  const std::string expected = toCp932(
      "\n□■□■ゼンドラ 装備強化モンテカルロシミュレータ ver. 0.10 by Nev■□■□\n"
      "\n初期強化値を入力して下さい(0～15の整数)\n"
      "目標強化値を入力して下さい(1～16の整数)\n"
      "試行回数（強化機に突っ込む回数）を入力して下さい(1～10000の整数)\n"
      "モンテカルロ法繰り返し回数を入力して下さい(1～の整数)\n"
      "使用コークス数を計算しますか？(0:いいえ 1:はい) 整数で入力して下さい\n"
      "使用装備数を計算しますか？(0:いいえ 1:はい) 整数で入力して下さい\n"
      "\n計算しています･･･少々またはしばらくお待ちください。\n\n"
      "★☆Result☆★\n\n"
      "+0からスタート、+3を目標として3回強化機に突っ込む\n"
      "↑を1セットとして10回繰り返し試した所、10回目標を達成しました\n\n"
      "成功率：100.0000%\n\n"
      "続けますか？ (0:いいえ(終了します) 1:同じ条件でもう一度 2:条件を変更してもう一度) "
      "整数で入力して下さい\n");
  EXPECT_EQ(run.output, expected);
}

TEST(EndToEnd, BytesAreShiftJis) {
  const ProgramRun run = runSimulator("");
  // "\n□■□■ゼ" and "～15" as CP932 bytes, written out independently of any converter.
  EXPECT_EQ(run.output.substr(0, 11), "\n\x81\xa0\x81\xa1\x81\xa0\x81\xa1\x83\x5b");
  EXPECT_NE(run.output.find("0\x81\x60"
                            "15"),
            std::string::npos);
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(EndToEnd, BothConsumptionSections) {
  const ProgramRun run = runSimulator("0 3 3 10 1 1 0");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, toCp932(kBanner + kAllPrompts + kAnnouncement + zeroToThreeReport("10") +
                                kZeroToThreeCoke + kZeroToThreeEquipment + kAskContinue));
}

TEST(EndToEnd, RetryTextsAndTheContinuationMenu) {
  const ProgramRun run = runSimulator(
      "16 0\n0 3\n10001 3\n0.5 1\n2 1\n2 0\n"  // each field refused once
      "3 1\n"                                  // menu retry, then the same values again
      "2 0 3 3 2.5 0 1\n"                      // new values
      "0\n");
  EXPECT_EQ(run.exitStatus, 0);
  const std::string expected =
      kBanner + kAskInitial + kRetryInitial + kAskTarget + kRetryTarget + kAskAttempts +
      kRetryAttempts + kAskRepetitions + kRetryRepetitions + kAskCoke + kRetryCoke + kAskEquipment +
      kRetryEquipment + kAnnouncement + zeroToThreeReport("1") + kZeroToThreeCoke + kAskContinue +
      kRetryContinue + kAnnouncement + zeroToThreeReport("1") + kZeroToThreeCoke + kAskContinue +
      kAllPrompts + kAnnouncement +
      "★☆Result☆★\n\n"
      "+0からスタート、+3を目標として3回強化機に突っ込む\n"
      "↑を1セットとして2回繰り返し試した所、2回目標を達成しました\n\n"
      "成功率：80.0000%\n\n" +
      kZeroToThreeEquipment + kAskContinue;
  EXPECT_EQ(run.output, toCp932(expected));
}

TEST(EndToEnd, AnswersThatAreNotNumbers) {
  // "abc", a bare sign, a double sign, ".5" and a full-width digit are refused whole; "3.7"
  // gives 3 and leaves ".7" to be refused by the next question; 4294967297 does not wrap.
  const ProgramRun run =
      runSimulator("abc - +-2 .5 \xef\xbc\x93 0 3.7 4294967297 3 nan inf 1e99 1e1 0 0 0");
  EXPECT_EQ(run.exitStatus, 0);
  const std::string expected =
      kBanner + kAskInitial + kRetryInitial + kRetryInitial + kRetryInitial + kRetryInitial +
      kRetryInitial + kAskTarget + kAskAttempts + kRetryAttempts + kRetryAttempts +
      kAskRepetitions + kRetryRepetitions + kRetryRepetitions + kRetryRepetitions + kAskCoke +
      kAskEquipment + kAnnouncement + zeroToThreeReport("10") + kAskContinue;
  EXPECT_EQ(run.output, toCp932(expected));
}

TEST(EndToEnd, EndOfInputEndsQuietlyAtAnyPrompt) {
  struct Case {
    const char* input;
    std::string expected;
  };
  const Case cases[] = {
      {"", kBanner + kAskInitial},
      {"0 3", kBanner + kAskInitial + kAskTarget + kAskAttempts},
      {"0 3 3 10 0", kBanner + kAllPrompts},
      {"0 3 3 10 0 0",
       kBanner + kAllPrompts + kAnnouncement + zeroToThreeReport("10") + kAskContinue},
      {"0 3 3 10 0 0 7", kBanner + kAllPrompts + kAnnouncement + zeroToThreeReport("10") +
                             kAskContinue + kRetryContinue},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runSimulator(c.input);
    EXPECT_EQ(run.exitStatus, 0) << c.input;
    EXPECT_EQ(run.output, toCp932(c.expected)) << c.input;
  }
}

TEST(EndToEnd, ImpossibleTargetPrintsZeroRate) {
  const ProgramRun run = runSimulator("0 12 11 100 1 1 0");
  EXPECT_EQ(run.exitStatus, 0);
  const std::string report =
      "★☆Result☆★\n\n"
      "+0からスタート、+12を目標として11回強化機に突っ込む\n"
      "↑を1セットとして100回繰り返し試した所、0回目標を達成しました\n\n"
      "成功率：0.0000%\n\n"
      "最大使用コークス数：0個\n最小使用コークス数：32767個\n使用コークス数期待値：0.0000個\n\n"
      "最大使用装備数：1個\n最小使用装備数：32767個\n使用装備数期待値：0.0000個\n\n";
  EXPECT_EQ(run.output, toCp932(kBanner + kAllPrompts + kAnnouncement + report + kAskContinue));
}

TEST(EndToEnd, CommandLineForms) {
  // A pass with a seed: the dialogue's report in CP932, then the rest.
  CommandLineRun run = runSimulatorWithArguments({"--start", "0", "--target", "3", "--attempts",
                                                  "3", "--sets", "10", "--coke", "--seed", "5"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output.rfind(toCp932(zeroToThreeReport("10") + "乱数の種：5\n"), 0), 0u);
  EXPECT_NE(run.output.find(toCp932(kZeroToThreeCoke.substr(0, kZeroToThreeCoke.size() - 1))),
            std::string::npos);

  run = runSimulatorWithArguments(
      {"--exact", "--start", "0", "--target", "3", "--attempts", "3", "--format", "csv"});
  EXPECT_EQ(run.exitStatus, 0);
  // Keep trying from +0 to +3: three attempts, six coke and one piece, every time.
  // The machine's columns come between the question and the figures; its name in CP932 too.
  const std::string row = run.output.substr(run.output.find('\n') + 1);
  std::string question = "0,3,3,\"";  // appended: GCC 12's -Wrestrict trips on operator+
  question += toCp932("ゼンドラ");
  question += "\",16,1,0,";
  const std::string figures = ",1,3,6,0,1,0,3,3,3,6,6,6,3,0,6,0,1,0,1,1,1\n";
  EXPECT_EQ(row.rfind(question, 0), 0u) << row;
  ASSERT_GE(row.size(), figures.size());
  EXPECT_EQ(row.substr(row.size() - figures.size()), figures);

  // A machine's name read from a file (UTF-8) comes out in CP932 like every other text.
  run = runSimulatorWithArguments({"--exact", "--start", "0", "--target", "3", "--attempts", "3",
                                   "--rules", ENHANCE_ZENDORA_RULES, "--success-scale", "1"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output.rfind(toCp932("強化機：ゼンドラ(+0～+16)\n"), 0), 0u) << run.output;

  // A bad command line: one line and the hint on standard error, in CP932 off a terminal.
  run = runSimulatorWithArguments({"--start", "99", "--target", "3"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, toCp932("enhance-sim: --start に「99」は指定できません(0～15の整数)\n"
                                "使い方は enhance-sim --help で表示されます\n"));
}

// In a pipe the command line writes what the locale's character set names, the dialogue CP932
// as always; --encoding decides over the locale.
TEST(EndToEnd, CommandLineEncodingFollowsTheLocaleInAPipe) {
  const std::string utf8 = "★☆厳密な値☆★\n";
  const std::string cp932 = toCp932(utf8);
  struct Case {
    std::vector<std::string> locale;
    std::vector<std::string> extra;
    const std::string& expected;
  };
  const Case cases[] = {
      {{"LANG=C.UTF-8"}, {}, utf8},
      {{"LC_ALL=C.UTF-8", "LANG=C"}, {}, utf8},
      {{"LC_CTYPE=C.UTF-8"}, {}, utf8},
      {{"LC_ALL=C", "LANG=C.UTF-8"}, {}, cp932},  // LC_ALL first
      {{"LANG=xx_YY.UTF-8"}, {}, utf8},            // a locale this machine lacks: its name
      {{"LANG=ja_JP.SJIS"}, {}, cp932},
      {{"LANG=C"}, {}, cp932},
      {{}, {}, cp932},
      {{"LANG=C.UTF-8"}, {"--encoding", "cp932"}, cp932},
      {{"LANG=C"}, {"--encoding", "utf-8"}, utf8},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--exact", "--start", "0", "--target", "3", "--attempts", "3"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CommandLineRun run = runSimulatorWithArguments(args, c.locale);
    const std::string label = ::testing::PrintToString(c.locale) + ::testing::PrintToString(c.extra);
    EXPECT_EQ(run.exitStatus, 0) << label;
    EXPECT_EQ(run.output.rfind(c.expected, 0), 0u) << label;
  }
  // The dialogue in a pipe: CP932 whatever the locale.
  const ProgramRun dialogue = runSimulator("", {"LANG=C.UTF-8"});
  EXPECT_EQ(dialogue.output, toCp932(kBanner + kAskInitial));
}

}  // namespace
}  // namespace enhance::testing
