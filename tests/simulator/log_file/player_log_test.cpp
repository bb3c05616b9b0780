// A player's log read against the built-in machine: what it counts, each refusal's one line, and
// files that are not logs at all.
#include "simulator/log_file/player_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/cp932.h"

namespace enhance {
namespace {

LogStatus readText(const std::string& text, LogCounts& counts, std::string& message,
                   TextEncoding encoding = TextEncoding::Utf8) {
  return readLogText(text.data(), text.size(), "log.csv", kDesignMachine, encoding, counts,
                     message);
}

TEST(PlayerLog, CountsEachLevelsAttemptsAndSuccesses) {
  // Comments, blank lines, a spreadsheet's byte order mark and line ends, spaces around the
  // fields, a sign, and a last line without its line end.
  const std::string text =
      "\xEF\xBB\xBF# my log\r\n"
      "\n"
      " level , result \r\n"
      "8,success\n"
      "   # a comment after a blank\n"
      "\t\n"
      "9, failure\n"
      "+8 ,failure\n"
      "10,destroyed\n"
      "3,success\r\n"
      "16,destroyed\n"
      "8,success";
  LogCounts counts{};
  std::string message;
  ASSERT_EQ(readText(text, counts, message), LogStatus::Read) << message;
  EXPECT_TRUE(counts.given);
  int64_t all = 0;
  for (int64_t n : counts.attempts) all += n;
  EXPECT_EQ(all, 7);
  EXPECT_EQ(counts.attempts[8], 3);
  EXPECT_EQ(counts.successes[8], 2);
  EXPECT_EQ(counts.attempts[9], 1);
  EXPECT_EQ(counts.successes[9], 0);
  EXPECT_EQ(counts.attempts[10], 1);
  EXPECT_EQ(counts.attempts[3], 1);
  EXPECT_EQ(counts.successes[3], 1);
  EXPECT_EQ(counts.attempts[16], 1);
  // A line of exactly the longest length is taken, its line end not counted.
  const std::string longest =
      "level,result\n# " + std::string(kMaxLogLineBytes - 2, 'x') + "\r\n8,success\n";
  EXPECT_EQ(readText(longest, counts, message), LogStatus::Read) << message;
}

TEST(PlayerLog, RefusesABadLogNamingTheLine) {
  const std::string header = "level,result\n";
  const struct {
    std::string text;
    const char* line;
  } cases[] = {
      {"", "log.csv:1: 最初の行は見出し level,result にして下さい"},
      {"8,success\n", "log.csv:1: 最初の行は見出し level,result にして下さい"},
      {"# mine\n\nlevel;result\n8,success\n",
       "log.csv:3: 最初の行は見出し level,result にして下さい"},
      {"level,result,note\n", "log.csv:1: 最初の行は見出し level,result にして下さい"},
      {header, "log.csv:1: 試行の行がひとつもありません"},
      {header + "\n# none yet\n", "log.csv:3: 試行の行がひとつもありません"},
      {header + "8\n", "log.csv:2: 強化値と結果の2項目をカンマで区切って下さい"},
      {header + "8,success,again\n", "log.csv:2: 強化値と結果の2項目をカンマで区切って下さい"},
      {header + "17,success\n", "log.csv:2: 強化値に「17」は指定できません(0～16の整数)"},
      {header + "-1,failure\n", "log.csv:2: 強化値に「-1」は指定できません(0～16の整数)"},
      {header + "8.0,success\n", "log.csv:2: 強化値に「8.0」は指定できません(0～16の整数)"},
      {header + "0x8,success\n", "log.csv:2: 強化値に「0x8」は指定できません(0～16の整数)"},
      {header + "1e1,success\n", "log.csv:2: 強化値に「1e1」は指定できません(0～16の整数)"},
      {header + ",success\n", "log.csv:2: 強化値に「」は指定できません(0～16の整数)"},
      // A full-width digit is quoted as what it is not: printable ASCII.
      {header + "８,success\n", "log.csv:2: 強化値に「???」は指定できません(0～16の整数)"},
      {header + std::string("8\0,success\n", 11),
       "log.csv:2: 強化値に「8?」は指定できません(0～16の整数)"},
      {header + "8,Success\n",
       "log.csv:2: 結果に「Success」は指定できません(success、failure、destroyedのいずれか)"},
      {header + "8,\n",
       "log.csv:2: 結果に「」は指定できません(success、failure、destroyedのいずれか)"},
      // What the machine cannot give: the top never succeeds, +0 never fails, +5's failures keep
      // the piece and +10's lose it.
      {header + "8,success\n16,success\n",
       "log.csv:3: +16 の成功率は0なので success はありえません"},
      {header + "0,failure\n", "log.csv:2: +0 の成功率は1なので failure はありえません"},
      {header + "1,destroyed\n", "log.csv:2: +1 の成功率は1なので destroyed はありえません"},
      {header + "5,destroyed\n",
       "log.csv:2: +5 の失敗では装備を失わないので destroyed はありえません"},
      {header + "10,failure\n",
       "log.csv:2: +10 の失敗では必ず装備を失うので failure はありえません(destroyed です)"},
      {header + "# " + std::string(kMaxLogLineBytes - 1, 'x') + "\n8,success\n",
       "log.csv:2: 行が長すぎます(1行1024バイトまで)"},
      {header + std::string(100000, '8'), "log.csv:2: 行が長すぎます(1行1024バイトまで)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    LogCounts counts{};
    std::string message;
    EXPECT_EQ(readText(c.text, counts, message), LogStatus::Refused);
    EXPECT_EQ(message, std::string("enhance-sim: ") + c.line + "\n");
    EXPECT_FALSE(counts.given);
  }
  // In the caller's encoding.
  LogCounts counts{};
  std::string message;
  ASSERT_EQ(readText(header + "8,maybe\n", counts, message, TextEncoding::Cp932),
            LogStatus::Refused);
  EXPECT_EQ(message, testing::toCp932("enhance-sim: log.csv:2: 結果に「maybe」は指定できません"
                                      "(success、failure、destroyedのいずれか)\n"));
}

TEST(PlayerLog, ReadsAFileAndTellsOneItCannotRead) {
  const std::string folder = ::testing::TempDir();
  const std::string good = folder + "player_log_good.csv";
  std::ofstream(good, std::ios::binary) << "level,result\n8,success\n9,failure\n";
  const std::string missing = folder + "no-such-log.csv";
  std::remove(missing.c_str());
  LogCounts counts{};
  std::string message;
  ASSERT_EQ(readLogFile(good.c_str(), kDesignMachine, TextEncoding::Utf8, counts, message),
            LogStatus::Read)
      << message;
  EXPECT_EQ(counts.attempts[8] + counts.attempts[9], 2);
  std::remove(good.c_str());
  const struct {
    std::string path;
    LogStatus status;
    std::string says;
  } cases[] = {
      {missing, LogStatus::CannotRead, missing + ": 読み込めません("},
      {folder, LogStatus::CannotRead, folder + ": ディレクトリです"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCounts none{};
    EXPECT_EQ(readLogFile(c.path.c_str(), kDesignMachine, TextEncoding::Utf8, none, message),
              c.status);
    EXPECT_EQ(message.rfind("enhance-sim: " + c.says, 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
  }
}

}  // namespace
}  // namespace enhance

namespace enhance {
namespace {

// A destroy chance beside failures that keep the piece: at +1 both words can be; at +2 every
// attempt that does not succeed destroys (0.5 + 0.5), so only "destroyed" can.
TEST(PlayerLog, ADestroyChanceTakesBothWordsWhereBothCanBe) {
  Machine m{};
  m.top = 3;
  m.levels[0] = {1.0, 0, false, 1};
  m.levels[1] = {0.5, 0, false, 2, 0.25};
  m.levels[2] = {0.5, 1, false, 3, 0.5};
  m.levels[3] = {0.0, 0, false, 4};
  const std::string header = "level,result\n";
  LogCounts counts{};
  std::string message;
  const std::string fine = header + "1,failure\n1,destroyed\n1,success\n2,destroyed\n";
  ASSERT_EQ(readLogText(fine.data(), fine.size(), "log.csv", m, TextEncoding::Utf8, counts,
                        message),
            LogStatus::Read)
      << message;
  EXPECT_EQ(counts.attempts[1], 3);
  const std::string bad = header + "2,failure\n";
  EXPECT_EQ(readLogText(bad.data(), bad.size(), "log.csv", m, TextEncoding::Utf8, counts,
                        message),
            LogStatus::Refused);
  EXPECT_NE(message.find("log.csv:2: +2 "), std::string::npos) << message;
}

}  // namespace
}  // namespace enhance
