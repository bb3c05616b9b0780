#include "simulator/rules_file/rules_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/state_cap.h"
#include "support/cp932.h"

namespace enhance {
namespace {

// Bit for bit, field by field: a Machine has padding that memcmp would read.
void expectSameMachine(const Machine& got, const Machine& want, const char* what) {
  ASSERT_EQ(got.top, want.top) << what;
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    const LevelRule& g = got.levels[level];
    const LevelRule& w = want.levels[level];
    EXPECT_EQ(std::bit_cast<uint64_t>(g.successChance), std::bit_cast<uint64_t>(w.successChance))
        << what << ", +" << level << ": " << g.successChance << " for " << w.successChance;
    EXPECT_EQ(g.cokePerAttempt, w.cokePerAttempt) << what << ", +" << level;
    EXPECT_EQ(g.levelAfterFailure, w.levelAfterFailure) << what << ", +" << level;
    EXPECT_EQ(g.failureLosesPiece, w.failureLosesPiece) << what << ", +" << level;
    EXPECT_EQ(g.destroyChance, w.destroyChance) << what << ", +" << level;
    EXPECT_EQ(g.protectable, w.protectable) << what << ", +" << level;
    EXPECT_EQ(g.protectedFailTo, w.protectedFailTo) << what << ", +" << level;
    EXPECT_EQ(g.successStep, w.successStep) << what << ", +" << level;
    EXPECT_EQ(g.successMax, w.successMax) << what << ", +" << level;
    EXPECT_EQ(g.pity, w.pity) << what << ", +" << level;
  }
  EXPECT_EQ(got.replacementLevel, want.replacementLevel) << what;
  EXPECT_EQ(got.protectionPerFailure, want.protectionPerFailure) << what;
  EXPECT_EQ(got.chanceTimeAfter, want.chanceTimeAfter) << what;
}

TEST(RulesFile, ShippedZendoraIsTheBuiltInMachine) {
  NamedMachine read{"untouched", Machine{}};
  std::string message;
  ASSERT_EQ(readRulesFile(ENHANCE_ZENDORA_RULES, TextEncoding::Utf8, read, message),
            RulesFileStatus::Read)
      << message;
  EXPECT_EQ(read.name, "ゼンドラ");
  expectSameMachine(read.machine, kDesignMachine, "zendora.toml");
}

// The other games' machines read, each with its mechanics, and within the state cap under every
// choice of protection.
TEST(RulesFile, ShippedMachinesOfOtherGamesRead) {
  struct Case {
    const char* path;
    int32_t top;
    int32_t chanceTimeAfter;
    int32_t replacementLevel;
    bool protection;
    int32_t pityAt14;
  };
  const Case cases[] = {
      {ENHANCE_PROTECTION_RULES, 20, 0, 0, true, 0},
      {ENHANCE_STAR_FORCE_RULES, 25, 2, 12, true, 0},
      {ENHANCE_HONING_RULES, 15, 0, 0, false, 14},
  };
  for (const Case& c : cases) {
    NamedMachine read{};
    std::string message;
    ASSERT_EQ(readRulesFile(c.path, TextEncoding::Utf8, read, message), RulesFileStatus::Read)
        << message;
    const Machine& m = read.machine;
    EXPECT_EQ(m.top, c.top) << c.path;
    EXPECT_EQ(m.chanceTimeAfter, c.chanceTimeAfter) << c.path;
    EXPECT_EQ(m.replacementLevel, c.replacementLevel) << c.path;
    EXPECT_EQ(hasProtection(m), c.protection) << c.path;
    EXPECT_EQ(m.levels[14].pity, c.pityAt14) << c.path;
    EXPECT_EQ(findStateCapProblem(m).key, StateCapKey::None) << c.path;
  }
}

// A valid file of three levels, one a line, that each case below changes.
const std::vector<std::string> kSmallFile = {
    "name = \"small\"",  // 1
    "[[level]]",         // 2  +0
    "success = 1.0",     // 3
    "coke = 1",          // 4
    "fail_to = 0",       // 5
    "destroy = false",   // 6
    "[[level]]",         // 7  +1
    "success = 0.5",     // 8
    "coke = 2",          // 9
    "fail_to = 1",       // 10
    "destroy = true",    // 11
    "[[level]]",         // 12 +2, the top
    "success = 0",       // 13
    "coke = 3",          // 14
    "fail_to = 0",       // 15
    "destroy = true",    // 16
};

// The small file with each given line (1-based) replaced (by several lines, or none); line 0
// replaces nothing.
std::string smallFileWith(const std::vector<std::pair<size_t, std::string>>& replacements) {
  std::string text;
  for (size_t i = 0; i < kSmallFile.size(); ++i) {
    bool replaced = false;
    for (const auto& [line, replacement] : replacements) {
      if (i + 1 != line) continue;
      replaced = true;
      if (!replacement.empty()) text += replacement + "\n";
    }
    if (!replaced) text += kSmallFile[i] + "\n";
  }
  return text;
}

std::string smallFileWith(size_t line, const std::string& replacement) {
  return smallFileWith({{line, replacement}});
}

std::string levels(int count) {
  std::string text = "name = \"many\"\n";
  for (int level = 0; level < count; ++level)
    text += level + 1 < count
                ? "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 0\ndestroy = false\n"
                : "[[level]]\nsuccess = 0.0\ncoke = 1\nfail_to = 0\ndestroy = false\n";
  return text;
}

// Reads `text` as a file named rules.toml.
RulesFileStatus readText(const std::string& text, NamedMachine& read, std::string& message,
                         TextEncoding encoding = TextEncoding::Utf8) {
  return readRulesText(text.data(), text.size(), "rules.toml", encoding, read, message);
}

Machine smallMachine() {
  Machine m{};
  m.top = 2;
  m.levels[0] = {1.0, 0, false, 1};
  m.levels[1] = {0.5, 1, true, 2};
  m.levels[2] = {0.0, 0, true, 3};
  return m;
}

TEST(RulesFile, ReadsEachValueAsWritten) {
  struct Case {
    const char* what;
    std::string text;
    Machine want;
  };
  Machine asInteger = smallMachine();
  Machine tenth = smallMachine();
  tenth.levels[1].successChance = 0.1;
  Machine awkward = smallMachine();
  awkward.levels[1].successChance = 0.30000000000000004;
  Machine tiny = smallMachine();
  tiny.levels[1].successChance = 1e-300;
  Machine dearest = smallMachine();
  dearest.levels[1].cokePerAttempt = 1000000;
  // The other games' keys: a destroy chance beside a failure that keeps the piece, where the
  // replacement starts, and protection counted per failure.
  Machine destroyChance = smallMachine();
  destroyChance.levels[1].failureLosesPiece = false;
  destroyChance.levels[1].destroyChance = 0.25;
  destroyChance.replacementLevel = 1;
  Machine protection = smallMachine();
  protection.levels[1].protectable = true;
  protection.levels[1].protectedFailTo = 1;
  protection.protectionPerFailure = true;
  Machine noDestroy = smallMachine();
  noDestroy.levels[1].failureLosesPiece = false;
  // The counters: a chance that rises to its max with a pity beside it; a step alone, which
  // rises as far as the destroy chance leaves room for; chance time.
  Machine rising = noDestroy;
  rising.levels[1].successStep = 0.05;
  rising.levels[1].successMax = 0.75;
  rising.levels[1].pity = 4;
  Machine stepAlone = destroyChance;
  stepAlone.replacementLevel = 0;
  stepAlone.levels[1].successStep = 0.125;
  stepAlone.levels[1].successMax = 0.75;
  Machine chanceTime = smallMachine();
  chanceTime.chanceTimeAfter = 2;
  const Case cases[] = {
      {"a rising chance, its max and a pity",
       smallFileWith(11, "destroy = false\nsuccess_step = 0.05\nsuccess_max = 0.75\npity = 4"),
       rising},
      {"a step without a max", smallFileWith(11, "destroy = 0.25\nsuccess_step = 0.125"),
       stepAlone},
      {"chance time", "chance_time_after = 2\n" + smallFileWith(0, ""), chanceTime},
      {"a destroy chance and a replacement level",
       "replacement_level = 1\n" + smallFileWith(11, "destroy = 0.25"), destroyChance},
      {"protection per failure",
       smallFileWith(11, "destroy = true\nprotected_fail_to = 1") + "[protection]\nper = \"failure\"\n",
       protection},
      {"destroy written as the integer 0", smallFileWith(11, "destroy = 0"), noDestroy},
      {"success written as integers", smallFileWith(3, "success = 1"), asInteger},
      {"a decimal with no exact double", smallFileWith(8, "success = 0.1"), tenth},
      {"the double above 0.3", smallFileWith(8, "success = 0.30000000000000004"), awkward},
      {"a tiny chance", smallFileWith(8, "success = 1e-300"), tiny},
      {"the dearest attempt", smallFileWith(9, "coke = 1_000_000"), dearest},
      {"keys in any order, comments",
       "# first\n"
       "name = 'small'\n"
       "[[level]] # +0\n  coke = 1\n  destroy = false\n  success = 1.0\n  fail_to = 0\n"
       "[[level]]\ndestroy = true # loses\nfail_to = 1\ncoke = 2\nsuccess = 0.5\n"
       "[[level]]\nfail_to = 0\nsuccess = 0e0\ndestroy = true\ncoke = 3\n# end\n",
       smallMachine()},
  };
  for (const Case& c : cases) {
    NamedMachine read{};
    std::string message;
    const RulesFileStatus status = readText(c.text, read, message);
    ASSERT_EQ(status, RulesFileStatus::Read) << c.what << ": " << message;
    EXPECT_EQ(read.name, "small") << c.what;
    expectSameMachine(read.machine, c.want, c.what);
  }
}

// Characters outside ASCII in every place TOML allows them, each kind of string and a comment,
// after a byte order mark as an editor on Windows may write.
TEST(RulesFile, ReadsANameOutsideAsciiInEveryKindOfString) {
  struct Case {
    const char* what;
    std::string nameLine;
    const char* name;
  };
  const Case cases[] = {
      {"basic", "name = \"ゼンドラ\"", "ゼンドラ"},
      {"basic with escapes", "name = \"\\\\\\\"¡\\u00A1😀\"", "\\\"¡¡😀"},
      {"literal", "name = 'ゼンドラ \\ \"'", "ゼンドラ \\ \""},
      {"multi-line basic", "name = \"\"\"\n¸\\\n  x\"\"\"", "¸x"},
      {"multi-line literal", "name = '''\n¸\\\n\"\"\"'''", "¸\\\n\"\"\""},
      {"a comment", "name = \"x\" # ¸ ゼンドラ ¡", "x"},
      {"a byte order mark", "\xEF\xBB\xBFname = \"x\"", "x"},
  };
  for (const Case& c : cases) {
    const std::string text = smallFileWith(1, c.nameLine);
    NamedMachine read{};
    std::string message;
    ASSERT_EQ(readText(text, read, message), RulesFileStatus::Read) << c.what << ": " << message;
    EXPECT_EQ(read.name, c.name) << c.what;
    expectSameMachine(read.machine, smallMachine(), c.what);
  }
}

TEST(RulesFile, TakesEveryTopFrom2To30) {
  for (int count : {3, 31}) {
    const std::string text = levels(count);
    NamedMachine read{};
    std::string message;
    ASSERT_EQ(readText(text, read, message), RulesFileStatus::Read) << message;
    EXPECT_EQ(read.machine.top, count - 1);
  }
}

// 4 + 1995 states without chance time: the levels, and 1995 failures counted at +0. Chance time
// after two drops adds five: (+0, 1 drop), (+1, 1 drop), (+2, 1 drop), (+0, 2 drops) and
// (+1, 2 drops), found by following each drop: +1 -> +0, +2 -> +1 -> +0, +3 -> +2 -> +1.
const std::string kChanceTimePastTheCap =
    "name = \"x\"\n"
    "chance_time_after = 2\n"
    "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 0\ndestroy = false\npity = 1995\n"
    "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 0\ndestroy = false\n"
    "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 1\ndestroy = false\n"
    "[[level]]\nsuccess = 0\ncoke = 1\nfail_to = 2\ndestroy = false\n";

struct RefusalCase {
  const char* what;
  std::string text;
  int line;
  const char* says;  // what the line must hold after "rules.toml:<line>: "
};

TEST(RulesFile, RefusesABadFileNamingTheLineAndTheKey) {
  const RefusalCase cases[] = {
      {"not TOML", smallFileWith(9, "coke = "), 9, "TOMLとして読めません"},
      {"a repeated key", smallFileWith(9, "coke = 2\ncoke = 3"), 10, "coke"},
      {"bytes that are not UTF-8", smallFileWith(1, "name = \"\xff\""), 1, "TOMLとして読めません"},
      // U+00B8 after a key: TOML allows no such character there, and toml++ 3.3 would reach an
      // unreachable point on it; in the name's string and in a comment it is fine.
      {"a character outside ASCII outside a string", smallFileWith(9, "coke\xc2\xb8 = 2"), 9,
       "TOMLとして読めません"},
      // Found by fuzzing: toml++ 3.3 tested the U+030B for whitespace while reading a number.
      {"a character outside ASCII in a broken value", smallFileWith(9, "n= 77777[-\"\xcc\x8bleve"),
       9, "TOMLとして読めません"},
      {"a character outside ASCII escaped", smallFileWith(1, "name = \"\\\xc2\xb8\""), 1,
       "TOMLとして読めません"},
      {"bytes that are not UTF-8 in a comment", smallFileWith(4, "coke = 1 # \xc0\xaf"), 4,
       "TOMLとして読めません"},
      {"a surrogate written in UTF-8", smallFileWith(1, "name = '\xed\xa0\x80'"), 1,
       "TOMLとして読めません"},
      {"a missing key", smallFileWith(9, ""), 7, "+1 の coke がありません(0～1000000の整数)"},
      {"a missing name", smallFileWith(1, ""), 1, "name がありません"},
      {"no level", "name = \"none\"\n", 1, "level がありません"},
      {"an empty file", "", 1, "name がありません"},
      {"an unknown key in a level", smallFileWith(9, "coke = 2\ncolor = 1"), 10,
       "知らないキーです: color"},
      {"an unknown key at the top", smallFileWith(1, "name = \"x\"\nversion = 2"), 2,
       "知らないキーです: version"},
      {"a name that is not text", smallFileWith(1, "name = 3"), 1, "name に「3」は指定できません"},
      {"level as one table", "name = \"x\"\n[level]\nsuccess = 1.0\n", 2, "level に「{...}」"},
      {"level as a number", "name = \"x\"\nlevel = 3\n", 2, "level に「3」"},
      {"a chance above 1", smallFileWith(8, "success = 1.5"), 8,
       "+1 の success に「1.5」は指定できません(0より大きく1以下の数)"},
      {"a chance of 0 below the top", smallFileWith(8, "success = 0.0"), 8,
       "+1 の success に「0」は指定できません"},
      {"a negative chance", smallFileWith(3, "success = -0.25"), 3, "+0 の success に「-0.25」"},
      {"a chance as text", smallFileWith(8, "success = \"0.5\""), 8, "+1 の success に「\"0.5\"」"},
      {"a NaN chance", smallFileWith(8, "success = nan"), 8, "+1 の success に「nan」"},
      {"an infinite chance", smallFileWith(8, "success = inf"), 8, "+1 の success に「inf」"},
      {"a top that succeeds", smallFileWith(13, "success = 0.1"), 13,
       "+2 の success に「0.1」は指定できません(最後の段は上限なので0)"},
      {"negative coke", smallFileWith(9, "coke = -1"), 9, "+1 の coke に「-1」"},
      {"fractional coke", smallFileWith(9, "coke = 2.5"), 9, "+1 の coke に「2.5」"},
      {"coke as a real", smallFileWith(9, "coke = 2.0"), 9, "+1 の coke に「2」"},
      {"coke above a million", smallFileWith(9, "coke = 1000001"), 9, "+1 の coke に「1000001」"},
      {"coke beyond 32 bits", smallFileWith(9, "coke = 99999999999"), 9,
       "+1 の coke に「99999999999」"},
      {"fail_to above its level", smallFileWith(10, "fail_to = 2"), 10,
       "+1 の fail_to に「2」は指定できません(0～1の整数)"},
      {"a negative fail_to", smallFileWith(5, "fail_to = -1"), 5,
       "+0 の fail_to に「-1」は指定できません(0～0の整数)"},
      {"destroy as the integer 1", smallFileWith(11, "destroy = 1"), 11, "+1 の destroy に「1」"},
      {"a destroy chance of 1", smallFileWith(11, "destroy = 1.0"), 11, "+1 の destroy に「1」"},
      {"a negative destroy chance", smallFileWith(11, "destroy = -0.1"), 11,
       "+1 の destroy に「-0.1」"},
      {"chances that pass 1", smallFileWith(11, "destroy = 0.75"), 11,
       "+1 の destroy に「0.75」は指定できません(0以上0.5以下の数"},
      {"a replacement above the top", "replacement_level = 3\n" + smallFileWith(11, "destroy = 0.1"),
       1, "replacement_level に「3」は指定できません(0～2の整数)"},
      {"a replacement as text", "replacement_level = \"0\"\n" + smallFileWith(0, ""), 1,
       "replacement_level に「\"0\"」"},
      {"protected_fail_to above its level", smallFileWith(11, "destroy = true\nprotected_fail_to = 2"),
       12, "+1 の protected_fail_to に「2」は指定できません(0～1の整数)"},
      {"protection counted by an unknown word", smallFileWith(0, "") + "[protection]\nper = \"day\"\n",
       18, "per に「\"day\"」"},
      {"protection with an unknown key", smallFileWith(0, "") + "[protection]\nprice = 3\n", 18,
       "知らないキーです: price"},
      {"destroy as text", smallFileWith(11, "destroy = \"true\""), 11,
       "+1 の destroy に「\"true\"」"},
      // The counters.
      {"a step above 1", smallFileWith(11, "destroy = false\nsuccess_step = 1.5"), 12,
       "+1 の success_step に「1.5」は指定できません(0以上1以下の数(0は上がらない))"},
      {"a negative step", smallFileWith(11, "destroy = false\nsuccess_step = -0.1"), 12,
       "+1 の success_step に「-0.1」"},
      {"a NaN step", smallFileWith(11, "destroy = false\nsuccess_step = nan"), 12,
       "+1 の success_step に「nan」"},
      {"a step as text", smallFileWith(11, "destroy = false\nsuccess_step = \"0.1\""), 12,
       "+1 の success_step に「\"0.1\"」"},
      {"a max below the chance",
       smallFileWith(11, "destroy = false\nsuccess_step = 0.1\nsuccess_max = 0.25"), 13,
       "+1 の success_max に「0.25」は指定できません(0.5以上1以下の数(success から 1 - destroy まで))"},
      {"a max above 1", smallFileWith(11, "destroy = false\nsuccess_step = 0.1\nsuccess_max = 1.5"),
       13, "+1 の success_max に「1.5」は指定できません(0.5以上1以下の数"},
      {"a max that passes 1 beside the destroy chance",
       smallFileWith(11, "destroy = 0.25\nsuccess_step = 0.1\nsuccess_max = 0.875"), 13,
       "+1 の success_max に「0.875」は指定できません(0.5以上0.75以下の数"},
      {"a max without a step", smallFileWith(11, "destroy = false\nsuccess_max = 0.75"), 12,
       "+1 の success_max に「0.75」は指定できません(success_step が0より大きい段だけに書けます)"},
      {"a max beside a step of 0",
       smallFileWith(11, "destroy = false\nsuccess_step = 0\nsuccess_max = 0.75"), 13,
       "+1 の success_max に「0.75」"},
      {"a pity above the state cap", smallFileWith(11, "destroy = false\npity = 2001"), 12,
       "+1 の pity に「2001」は指定できません(0～2000の整数(0は無し))"},
      {"a negative pity", smallFileWith(11, "destroy = false\npity = -1"), 12,
       "+1 の pity に「-1」"},
      {"a pity as a real", smallFileWith(11, "destroy = false\npity = 3.0"), 12,
       "+1 の pity に「3」"},
      {"a pity at the top", smallFileWith(16, "destroy = true\npity = 3"), 17,
       "+2 の pity に「3」は指定できません(最後の段は上限で成功しないので書けません)"},
      {"a step at the top", smallFileWith(16, "destroy = true\nsuccess_step = 0.1"), 17,
       "+2 の success_step に「0.1」は指定できません(最後の段は上限で"},
      {"chance time after more drops than levels", "chance_time_after = 3\n" + smallFileWith(0, ""),
       1, "chance_time_after に「3」は指定できません(0～2の整数(0は無し))"},
      {"a negative chance time", "chance_time_after = -1\n" + smallFileWith(0, ""), 1,
       "chance_time_after に「-1」"},
      {"chance time as text", "chance_time_after = \"2\"\n" + smallFileWith(0, ""), 1,
       "chance_time_after に「\"2\"」"},
      // The state cap: +0..+2 and 2000 failures counted at +1 are 2003 states.
      {"a pity whose states pass the cap", smallFileWith(11, "destroy = false\npity = 2000"), 12,
       "+1 の pity に「2000」は指定できません(カウンタの状態が合わせて2000以下に収まる値)"},
      // 0.5 / 1e-9 failures to the max: a build of the states that did not stop at the cap
      // would hold half a billion.
      {"a step too small for the cap", smallFileWith(11, "destroy = false\nsuccess_step = 1e-9"),
       12, "+1 の success_step に「1e-09」は指定できません(カウンタの状態が合わせて2000以下"},
      // At +1 every failure drops, so only protection from +1 keeps its failures there.
      {"a pity that passes the cap only when protected",
       smallFileWith({{10, "fail_to = 0"},
                      {11, "destroy = false\nprotected_fail_to = 1\npity = 2000"}}),
       13, "+1 の pity に「2000」は指定できません(カウンタの状態が合わせて2000以下"},
      {"chance time whose states pass the cap", kChanceTimePastTheCap, 2,
       "chance_time_after に「2」は指定できません(カウンタの状態が合わせて2000以下"},
      {"a top of 1", levels(2), 7, "level が2段しかありません"},
      {"a top of 31", levels(32), 157, "level が多すぎます"},
  };
  const NamedMachine untouched{"untouched", kDesignMachine};
  for (const RefusalCase& c : cases) {
    NamedMachine read = untouched;
    std::string message;
    EXPECT_EQ(readText(c.text, read, message), RulesFileStatus::Refused) << c.what;
    const std::string start = "enhance-sim: rules.toml:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(message.rfind(start, 0), 0u) << c.what << ": " << message;
    EXPECT_NE(message.find(c.says, start.size()), std::string::npos) << c.what << ": " << message;
    // One line.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << c.what << ": " << message;
    EXPECT_EQ(read.name, untouched.name) << c.what;
    expectSameMachine(read.machine, untouched.machine, c.what);
  }
}

// The console's encoding: the whole line in CP932, the file's own bytes quoted as they are.
TEST(RulesFile, RefusesInTheCallersEncoding) {
  const std::string text = smallFileWith(8, "success = 1.5");
  NamedMachine read{};
  std::string message;
  ASSERT_EQ(readText(text, read, message, TextEncoding::Cp932), RulesFileStatus::Refused);
  EXPECT_EQ(message, testing::toCp932("enhance-sim: rules.toml:8: +1 の success に「1.5」は指定"
                                      "できません(0より大きく1以下の数)\n"));
}

TEST(RulesFile, TellsAFileItCannotRead) {
  const std::string folder = ::testing::TempDir();
  const std::string missing = folder + "no-such-rules.toml";
  std::remove(missing.c_str());
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {missing, ": 読み込めません("},
      {folder, ": ディレクトリです"},
  };
  for (const Case& c : cases) {
    NamedMachine read{};
    std::string message;
    EXPECT_EQ(readRulesFile(c.path.c_str(), TextEncoding::Utf8, read, message),
              RulesFileStatus::CannotRead)
        << c.path;
    const std::string start = "enhance-sim: " + c.path + c.says;
    EXPECT_EQ(message.rfind(start, 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
  }
}

}  // namespace
}  // namespace enhance
