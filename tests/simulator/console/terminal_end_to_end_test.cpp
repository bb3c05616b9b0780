// The real executable on a pseudo-terminal: the encoding it picks there, and the progress line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "simulator/console/progress.h"
#include "support/cp932.h"
#include "support/run_on_terminal.h"
#include "support/transcript.h"

namespace enhance::testing {
namespace {

TerminalRun converseOnTerminal(const std::string& input, std::vector<std::string> environment) {
  return runOnTerminal(
      terminalSession(input, Sink::kTerminal, Sink::kTerminal, std::move(environment), "", 20));
}

TEST(TerminalEndToEnd, Utf8OnlyForAUtf8Locale) {
  const std::string transcript =
      kBanner + kAllPrompts + kAnnouncement + zeroToThreeReport("10") + kAskContinue;
  struct Case {
    std::vector<std::string> environment;
    bool utf8;
  };
  const Case cases[] = {
      {{"LANG=ja_JP.UTF-8"}, true},               // a Japanese UTF-8 desktop
      {{"LC_ALL=C.UTF-8", "LANG=C"}, true},       // LC_ALL comes first
      {{"LANG=C"}, false},                        // the C locale: ASCII
      {{"LC_ALL=C", "LANG=ja_JP.UTF-8"}, false},  // LC_ALL=C, as scripts set it
      {{"LANG=ja_JP.SJIS"}, false},               // a Shift_JIS terminal
      {{}, false},                                // no locale at all: the C locale
  };
  for (const Case& c : cases) {
    const std::string label = ::testing::PrintToString(c.environment);
    const TerminalRun run = converseOnTerminal("0 3 3 10 0 0 0\n", c.environment);
    EXPECT_EQ(run.exitStatus, 0) << label;
    EXPECT_EQ(run.terminal, c.utf8 ? transcript : toCp932(transcript)) << label;
  }
}

// A made-up locale that is POSIX but for its decimal comma, built for the test: machines
// seldom have one installed. Null when localedef or its sources (Debian's locales) are missing.
std::filesystem::path buildDecimalCommaLocale(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  const std::filesystem::path source = directory / "comma.src";
  {
    std::ofstream out(source);
    for (const char* category :
         {"LC_CTYPE", "LC_COLLATE", "LC_TIME", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME",
          "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
      out << category << "\ncopy \"POSIX\"\nEND " << category << "\n";
    out << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
  }
  const std::filesystem::path locale = directory / "xx_XX.UTF-8";
  const std::string build = "localedef -c -f UTF-8 -i '" + source.string() + "' '" +
                            locale.string() + "' >/dev/null 2>&1";
  [[maybe_unused]] const int status = std::system(build.c_str());  // warnings exit non-zero
  return std::filesystem::exists(locale / "LC_NUMERIC") ? locale : std::filesystem::path();
}

// A program that adopted such a locale would read "2.5" as 2 and refuse ".5"; this one keeps
// the C locale's numbers, and still writes UTF-8 for it.
TEST(TerminalEndToEnd, DecimalCommaLocaleDoesNotChangeHowAnswersAreRead) {
  const std::filesystem::path locales =
      std::filesystem::temp_directory_path() / ("enhance-sim-locales-" + std::to_string(getpid()));
  if (buildDecimalCommaLocale(locales).empty()) {
    std::filesystem::remove_all(locales);
    // CI installs what the locale needs: there a skip would hide a missing install step.
    if (std::getenv("CI")) FAIL() << "cannot build a locale (needs localedef and Debian's locales)";
    GTEST_SKIP() << "cannot build a locale (needs localedef and Debian's locales)";
  }
  const TerminalRun run = converseOnTerminal("0 3 3 2.5 0 0 0\n",
                                             {"LOCPATH=" + locales.string(), "LC_ALL=xx_XX.UTF-8"});
  std::filesystem::remove_all(locales);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.terminal, kBanner + kAllPrompts + kAnnouncement +
                              "★☆Result☆★\n\n"
                              "+0からスタート、+3を目標として3回強化機に突っ込む\n"
                              "↑を1セットとして2回繰り返し試した所、2回目標を達成しました\n\n"
                              "成功率：80.0000%\n\n" +
                              kAskContinue);
}

// Sets that never end (+16 is out of reach in 10 attempts): the program is stopped.
const char kEndlessPass[] = "0 16 10 1e15 0 0\n";

TEST(TerminalEndToEnd, ProgressLineOnATerminalsStandardError) {
  // Standard output to a file keeps CP932; standard error, a UTF-8 terminal, shows the line.
  const TerminalRun run = runOnTerminal(terminalSession(kEndlessPass, Sink::kFile, Sink::kTerminal,
                                                        {"LANG=ja_JP.UTF-8"}, "\x1b[K", 20));
  EXPECT_TRUE(run.killed);
  EXPECT_GE(run.seconds, 1.0);
  EXPECT_EQ(run.file, toCp932(kBanner + kAllPrompts + kAnnouncement));
  const std::string firstLine = "\r計算中   0.0% (";
  EXPECT_EQ(run.terminal.substr(0, firstLine.size()), firstLine) << run.terminal;
  EXPECT_NE(run.terminal.find(" / 1000000000000000 セット) 残り約 "), std::string::npos)
      << run.terminal;
}

TEST(TerminalEndToEnd, NoProgressWhenStandardErrorIsNotATerminal) {
  const TerminalRun run = runOnTerminal(
      terminalSession(kEndlessPass, Sink::kTerminal, Sink::kFile, {"LANG=ja_JP.UTF-8"}, "", 1.5));
  EXPECT_TRUE(run.killed);
  EXPECT_EQ(run.terminal, kBanner + kAllPrompts + kAnnouncement);
  EXPECT_EQ(run.file, "");
}

// The progress line as the terminal shows it: each redraw starts with "\r"; escape sequences
// and the final erase are dropped. The widths of the lines drawn, in columns.
std::vector<int> drawnLineWidths(const std::string& terminal) {
  std::vector<int> widths;
  size_t at = 0;
  while ((at = terminal.find('\r', at)) != std::string::npos) {
    size_t end = terminal.find_first_of("\r\x1b", at + 1);
    if (end == std::string::npos) end = terminal.size();
    std::string line = terminal.substr(at + 1, end - at - 1);
    at = end;
    if (line.find("計算中") == std::string::npos) continue;
    widths.push_back(fitToColumns(line.data(), TextEncoding::Utf8, 0));
  }
  return widths;
}

TEST(TerminalEndToEnd, ASignalErasesTheProgressLineThenEndsTheProgramAsUsual) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    TerminalSession session = terminalSession(kEndlessPass, Sink::kFile, Sink::kTerminal,
                                              {"LANG=ja_JP.UTF-8"}, "\x1b[K", 20);
    session.stopSignal = signal;
    const TerminalRun run = runOnTerminal(session);
    EXPECT_EQ(run.signal, signal) << strsignal(signal);
    ASSERT_FALSE(drawnLineWidths(run.terminal).empty()) << strsignal(signal);
    // The last thing on the terminal is the erase after a line.
    EXPECT_EQ(run.terminal.substr(run.terminal.size() - 7), "\x1b[K\r\x1b[K") << run.terminal;
  }
}

TEST(TerminalEndToEnd, TheProgressLineFitsANarrowTerminalAndFollowsAResize) {
  // Ends once a widened line shows (" / " does not fit in 20 columns), so that a slow machine,
  // which redraws seldom, is given time rather than failed.
  TerminalSession session =
      terminalSession(kEndlessPass, Sink::kFile, Sink::kTerminal, {"LANG=ja_JP.UTF-8"}, " / ", 60);
  session.columns = 20;
  session.resizeOnceShown = "\x1b[K";  // after the first line, the window is widened
  session.resizedColumns = 40;
  const TerminalRun run = runOnTerminal(session);
  const std::vector<int> widths = drawnLineWidths(run.terminal);
  ASSERT_GE(widths.size(), 2u) << run.terminal;
  EXPECT_LE(widths.front(), 19);
  EXPECT_GE(widths.front(), 17);  // cut at a character boundary, one column spare
  EXPECT_EQ(widths.back(), 39);
  for (int width : widths) EXPECT_LE(width, 39);
}

TEST(TerminalEndToEnd, ADumbTerminalGetsNoEscapeSequences) {
  TerminalSession session = terminalSession(kEndlessPass, Sink::kFile, Sink::kTerminal,
                                            {"LANG=ja_JP.UTF-8", "TERM=dumb"}, "残り約", 20);
  session.stopSignal = SIGINT;
  const TerminalRun run = runOnTerminal(session);
  EXPECT_EQ(run.signal, SIGINT);
  EXPECT_EQ(run.terminal.find('\x1b'), std::string::npos) << run.terminal;
  const std::vector<int> widths = drawnLineWidths(run.terminal);
  ASSERT_FALSE(widths.empty());
  // Erased by spaces over the whole line.
  const std::string erase = "\r" + std::string(widths.back(), ' ') + "\r";
  EXPECT_EQ(run.terminal.substr(run.terminal.size() - erase.size()), erase) << run.terminal;
}

}  // namespace
}  // namespace enhance::testing
