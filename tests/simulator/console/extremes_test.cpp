// Whole runs at the edges of what the dialogue accepts and of what can be typed at it. They
// also run in the sanitizer build, where any stray read or undefined operation fails them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "simulator/console/answer_reader.h"
#include "simulator/console/dialogue.h"
#include "support/cp932.h"
#include "support/dialogue_run.h"
#include "support/fake_pass_environment.h"
#include "support/memory_stream.h"
#include "support/run_program.h"
#include "support/transcript.h"

namespace enhance::testing {
namespace {

// Seed 606 for every pass; with a set limit, every set is followed by a progress call and the
// pass stops after that many sets.
FakeEnvironmentSettings seed606(double setLimit = 0) {
  if (setLimit == 0) return {.seeds = {606}};
  return {.seeds = {606}, .attemptsPerProgressCall = 1, .stopAfterSets = setLimit};
}

std::string converse(const std::string& input, FakePassEnvironment& environment) {
  OutputStream out;
  EXPECT_EQ(runDialogueInto(out, input, environment, environment), 0);
  return out.contents();
}

std::string converse(const std::string& input) {
  FakePassEnvironment environment(seed606());
  return converse(input, environment);
}

// The number printed after the next `label` from `at`; moves `at` past it.
double numberAfter(const std::string& text, const std::string& label, size_t& at) {
  at = text.find(label, at);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << label << "\" left in the output";
    return 0;
  }
  at += label.size();
  return std::strtod(text.c_str() + at, nullptr);
}

struct TallyFigures {
  double max, min, expected;
};

TEST(Extremes, StartAtOrAboveTheTargetWithAllAttempts) {
  // Every start level with every target at or below it: pieces starting at +15 go to +16 and
  // are lost there, and any set that gets back to its target has gone down first.
  std::string answers;
  int passes = 0;
  for (int start = 0; start <= 15; ++start) {
    for (int target = 1; target <= start; ++target, ++passes) {
      answers += std::to_string(start) + " " + std::to_string(target) + " 10000 12 1 1 2 ";
    }
  }
  const std::string transcript = converse(answers);

  size_t at = 0;
  for (int start = 0; start <= 15; ++start) {
    for (int target = 1; target <= start; ++target) {
      SCOPED_TRACE(::testing::Message() << "+" << start << " to +" << target);
      std::string setLine = "+";
      setLine += std::to_string(start) + "からスタート、+" + std::to_string(target) + "を目標";
      ASSERT_NE(at = transcript.find(setLine, at), std::string::npos);
      const double successes = numberAfter(transcript, "試した所、", at);
      const TallyFigures coke{numberAfter(transcript, "最大使用コークス数：", at),
                              numberAfter(transcript, "最小使用コークス数：", at),
                              numberAfter(transcript, "使用コークス数期待値：", at)};
      const TallyFigures pieces{numberAfter(transcript, "最大使用装備数：", at),
                                numberAfter(transcript, "最小使用装備数：", at),
                                numberAfter(transcript, "使用装備数期待値：", at)};
      EXPECT_LE(successes, 12);
      if (successes == 0) continue;
      for (const TallyFigures& t : {coke, pieces}) {
        EXPECT_LE(t.min, t.expected + 5e-5);
        EXPECT_LE(t.expected, t.max + 5e-5);
      }
      // Back down to the target means a failure first; from +10 up that costs the piece.
      if (start >= 10) {
        EXPECT_GE(pieces.min, 2);
      }
      // The first attempt, at the start level, and the last one, from target - 1.
      EXPECT_GE(coke.min, start + 1 + target);
    }
  }
  EXPECT_EQ(transcript.find("★☆Result☆★", at), std::string::npos) << "more than " << passes;
}

TEST(Extremes, HugeAndFractionalSetCountsEndWhenTheEnvironmentSaysSo) {
  struct Case {
    const char* answers;
    const char* printed;  // "%.0lf": a half rounds to even
    double setsRun;
    const char* rate;
  };
  const Case cases[] = {
      {"1e15", "1000000000000000", 5, "0.0000"},
      {"9007199254740992 9007199254740991", "9007199254740991", 5, "0.0000"},  // 2^53 refused
      {"4503599627370495.5", "4503599627370496", 5, "0.0000"},
      {"1.5", "2", 1, "66.6667"},  // one set, before the environment would stop it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    FakePassEnvironment stopAtFive(seed606(5));
    const std::string transcript =
        converse(std::string("0 3 3 ") + c.answers + " 1 1 0", stopAtFive);

    EXPECT_EQ(static_cast<size_t>(stopAtFive.progressCallCount()), c.setsRun);
    const std::string refusal =
        std::string(c.answers).find(' ') != std::string::npos ? kRetryRepetitions : "";
    const std::string sets = std::to_string(static_cast<int>(c.setsRun));
    // 0 -> +3 always succeeds: every set run counts, the rate divides by the answer.
    EXPECT_EQ(transcript, kBanner + kAskInitial + kAskTarget + kAskAttempts + kAskRepetitions +
                              refusal + kAskCoke + kAskEquipment + kAnnouncement +
                              "★☆Result☆★\n\n"
                              "+0からスタート、+3を目標として3回強化機に突っ込む\n"
                              "↑を1セットとして" +
                              c.printed + "回繰り返し試した所、" + sets +
                              "回目標を達成しました\n\n"
                              "成功率：" +
                              c.rate + "%\n\n" + kZeroToThreeCoke + kZeroToThreeEquipment +
                              kAskContinue);
  }
}

// How often `unit` repeats at `at`; moves `at` past the repeats.
size_t skipRepeats(const std::string& text, size_t& at, const std::string& unit) {
  size_t count = 0;
  for (; text.compare(at, unit.size(), unit) == 0; at += unit.size()) ++count;
  return count;
}

bool isAnswerSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t countTokens(const std::string& input) {
  size_t tokens = 0;
  for (size_t i = 0; i < input.size(); ++i)
    tokens += !isAnswerSpace(input[i]) && (i == 0 || isAnswerSpace(input[i - 1]));
  return tokens;
}

// The real program with `garbage` (no digit in it) before a short valid session: every token of
// the garbage must get the start level's retry text, and then the session runs as usual.
void expectEachTokenRefusedThenTheSession(const ProgramRun& run, size_t tokens) {
  EXPECT_EQ(run.exitStatus, 0);
  const std::string head = toCp932(kBanner + kAskInitial);
  ASSERT_EQ(run.output.compare(0, head.size(), head), 0);
  size_t at = head.size();
  EXPECT_EQ(skipRepeats(run.output, at, toCp932(kRetryInitial)), tokens);
  EXPECT_EQ(run.output.substr(at),
            toCp932(kAskTarget + kAskAttempts + kAskRepetitions + kAskCoke + kAskEquipment +
                    kAnnouncement + zeroToThreeReport("10") + kAskContinue));
}

const char kSession[] = " 0 3 3 10 0 0 0\n";

TEST(Extremes, BinaryGarbageNulBytesAndOverlongTokens) {
  std::mt19937 random(20261213);
  const char spaces[] = " \t\n\v\f\r";
  std::string garbage;
  for (int i = 0; i < 300000; ++i) {
    char byte = static_cast<char>(random() & 0xff);
    if (random() % 6 == 0) byte = spaces[random() % 6];
    if (byte >= '0' && byte <= '9') byte ^= 0x40;  // no number anywhere
    garbage += byte;
  }
  // Tokens at and past the reader's cap, and one long line of NUL bytes.
  // Appended piece by piece: `"literal" + std::string` trips GCC 12's -Wrestrict.
  garbage += ' ';
  garbage += std::string(kMaxAnswerLength, 'x');
  garbage += ' ';
  garbage += std::string(kMaxAnswerLength + 1, '\xff');
  garbage += ' ';
  garbage += std::string(200000, '\0');
  const ProgramRun run = runSimulator(garbage + kSession);
  expectEachTokenRefusedThenTheSession(run, countTokens(garbage));
}

TEST(Extremes, AMillionBadTokensOnOneLineInFlatMemory) {
  const char* const bad[] = {"x",  "abc",      "-",        "+-",          ".",
                             "e5", "\xff\xfe", "\x81\x40", "\xef\xbc\x93"};
  const auto line = [&](int tokens) {
    std::string s;
    for (int i = 0; i < tokens; ++i) (s += bad[i % std::size(bad)]) += ' ';
    return s;
  };
  // The pipe stays open after the last pass, so the program is still there to be measured.
  const std::string waiting = toCp932(kAskContinue);
  const PausedRun few = runSimulatorPausedAt(line(10) + " 0 3 3 10 0 0\n", waiting, "0\n");
  const PausedRun many = runSimulatorPausedAt(line(1000000) + " 0 3 3 10 0 0\n", waiting, "0\n");
  expectEachTokenRefusedThenTheSession(few.run, 10);
  expectEachTokenRefusedThenTheSession(many.run, 1000000);
  // About 3 MB of input and 40 MB of output went through; neither may pile up in memory.
  ASSERT_GT(few.peakResidentKb, 0);
  ASSERT_GT(many.peakResidentKb, 0);
  EXPECT_LT(many.peakResidentKb - few.peakResidentKb, 1024)
      << few.peakResidentKb << " KB after 10 tokens, " << many.peakResidentKb << " KB after 10^6";
}

}  // namespace
}  // namespace enhance::testing
