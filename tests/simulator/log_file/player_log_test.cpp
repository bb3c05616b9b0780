// A player's log read against the built-in machine: what it counts, each refusal's one line, and
// files that are not logs at all.
#include "simulator/log_file/player_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "support/cp932.h"

namespace enhance {
namespace {

LogStatus readText(const std::string& text, LogCounts& counts, std::string& message,
                   TextEncoding encoding = TextEncoding::Utf8,
                   const Machine& machine = kDesignMachine) {
  return readLogText(text.data(), text.size(), "log.csv", machine, encoding, counts, message);
}

void expectGroups(const LogCounts& counts, std::initializer_list<LogGroup> groups) {
  ASSERT_EQ(counts.groupCount, static_cast<int32_t>(groups.size()));
  int32_t i = 0;
  for (const LogGroup& expected : groups) {
    const LogGroup& group = counts.groups[i++];
    EXPECT_EQ(group.level, expected.level) << "group " << i;
    EXPECT_EQ(group.chance, expected.chance) << "group " << i;
    EXPECT_EQ(group.attempts, expected.attempts) << "group " << i;
    EXPECT_EQ(group.successes, expected.successes) << "group " << i;
  }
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
  // By level, each at its one chance.
  expectGroups(counts, {{3, 0.997, 1, 1},
                        {8, 0.537, 3, 2},
                        {9, 0.414, 1, 0},
                        {10, 0.339, 1, 0},
                        {16, 0.0, 1, 0}});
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

// +0 rises from 0.5 by 0.125 a failure up to 0.75; +1 has pity after two failures; +2 and +3
// drop a level on failure, and two drops in a row bring chance time.
Machine countingMachine() {
  Machine machine{};
  machine.top = 4;
  machine.levels[0] = {0.5, 0, false, 1};
  machine.levels[0].successStep = 0.125;
  machine.levels[0].successMax = 0.75;
  machine.levels[1] = {0.4, 1, false, 1};
  machine.levels[1].pity = 2;
  machine.levels[2] = {0.3, 1, false, 1};
  machine.levels[3] = {0.2, 2, false, 1};
  machine.levels[4] = {0.0, 4, false, 1};
  machine.chanceTimeAfter = 2;
  return machine;
}

// On a machine with counters the counts carry from one line to the next while the lines follow
// one piece (each at the level the last one left it at) and start again with a new piece, and
// each level's attempts are counted under the chance in force; a sure success is a group of its
// own, where a failure cannot be.
TEST(PlayerLog, CountsByTheChanceTheCountersPutInForce) {
  const std::string log =
      "level,result\n"
      "0,failure\n0,failure\n0,success\n"  // 0.5, 0.625, 0.75
      "1,failure\n1,failure\n1,success\n"  // 0.4, 0.4, pity
      "2,success\n3,failure\n2,success\n3,failure\n"
      "2,success\n3,failure\n2,success\n3,failure\n"
      "2,failure\n1,success\n"  // the second drop in a row: chance time at +1
      "2,failure\n"              // to +1 ...
      "0,failure\n0,success\n"  // ... but the next line is a new piece at +0
      "1,success\n";
  const Machine machine = countingMachine();
  LogCounts counts{};
  std::string message;
  ASSERT_EQ(readText(log, counts, message, TextEncoding::Utf8, machine), LogStatus::Read)
      << message;
  expectGroups(counts, {{0, 0.5, 2, 0},
                        {0, 0.625, 2, 1},
                        {0, 0.75, 1, 1},
                        {1, 0.4, 3, 1},
                        {1, 1.0, 2, 2},
                        {2, 0.3, 6, 4},
                        {3, 0.2, 4, 0}});
  // From Python's fractions: each group's exact two-sided binomial p-value (every outcome no
  // likelier than the one seen, within a relative 1e-7), and the G-test over the six groups
  // that can go either way, with the chi-square tail in closed form for 6 degrees of freedom.
  const LogFit fit = logFit(counts);
  ASSERT_EQ(fit.levelCount, 7);
  const double pValues[] = {0.5, 1.0, 1.0, 1.0, 1.0, 0.07047, 1.0};
  for (int32_t i = 0; i < fit.levelCount; ++i) {
    EXPECT_NEAR(fit.levels[i].pValue, pValues[i], 1e-12) << "group " << i;
    EXPECT_EQ(fit.levels[i].published, counts.groups[i].chance);
  }
  EXPECT_EQ(fit.df, 6);
  EXPECT_NEAR(fit.g, 8.739289459800224, 1e-12);
  EXPECT_NEAR(fit.pValue, 0.1887798205213896, 1e-12);
  // The third failure in a row at +1 would come after pity's two.
  const std::string header = "level,result\n";
  for (const auto& [text, line] :
       {std::pair{header + "1,failure\n1,failure\n1,failure\n",
                  "log.csv:4: +1 の成功率は1なので failure はありえません"},
        std::pair{header + "3,failure\n2,failure\n1,destroyed\n",
                  "log.csv:4: +1 の成功率は1なので destroyed はありえません"}}) {
    EXPECT_EQ(readText(text, counts, message, TextEncoding::Utf8, machine), LogStatus::Refused);
    EXPECT_EQ(message, std::string("enhance-sim: ") + line + "\n");
  }
}

// More pairs of a level and a chance than the counts hold: refused at the line that would add one.
TEST(PlayerLog, RefusesMoreChancesThanItCounts) {
  Machine machine{};
  machine.top = 2;
  machine.levels[0] = {0.001, 0, false, 1};
  machine.levels[0].successStep = 0.001;
  machine.levels[0].successMax = 0.9;
  machine.levels[1] = {0.5, 0, false, 1};
  machine.levels[2] = {0.0, 2, false, 1};
  std::string log = "level,result\n";
  for (int32_t i = 0; i < kMaxLogGroups; ++i) log += "0,failure\n";
  LogCounts counts{};
  std::string message;
  ASSERT_EQ(readText(log, counts, message, TextEncoding::Utf8, machine), LogStatus::Read)
      << message;
  EXPECT_EQ(counts.groupCount, kMaxLogGroups);
  log += "0,failure\n";
  EXPECT_EQ(readText(log, counts, message, TextEncoding::Utf8, machine), LogStatus::Refused);
  EXPECT_EQ(message, "enhance-sim: log.csv:258: 強化値と成功率の組が256通りを超えます\n");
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
  expectGroups(counts, {{8, 0.537, 1, 1}, {9, 0.414, 1, 0}});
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
  expectGroups(counts, {{1, 0.5, 3, 1}, {2, 0.5, 1, 0}});
  const std::string bad = header + "2,failure\n";
  EXPECT_EQ(readLogText(bad.data(), bad.size(), "log.csv", m, TextEncoding::Utf8, counts,
                        message),
            LogStatus::Refused);
  EXPECT_NE(message.find("log.csv:2: +2 "), std::string::npos) << message;
}

}  // namespace
}  // namespace enhance
