// The real executable when its input or output fails: a failure is never reported as success.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cp932.h"
#include "support/report_tools.h"
#include "support/run_program.h"
#include "support/transcript.h"

namespace enhance::testing {
namespace {

std::string outputFailed(const std::string& reason) {
  return toCp932("enhance-sim: 結果を書き出せません（" + reason + "）。終了します。\n");
}

std::string inputFailed(const std::string& reason) {
  return toCp932("enhance-sim: 入力を読み込めません（" + reason + "）。終了します。\n");
}

TEST(FailuresEndToEnd, LostOutputAndUnreadableInputEndTheRunWithStatusOne) {
  // A pass, then ten thousand "same conditions" passes that a lost output must not run.
  std::string manyPasses = "0 3 3 10 1 1";
  for (int i = 0; i < 10000; ++i) manyPasses += " 1";
  const std::string samePass = toCp932(kAnnouncement + zeroToThreeReport("10") + kZeroToThreeCoke +
                                       kZeroToThreeEquipment + kAskContinue);
  std::string passes = toCp932(kBanner + kAllPrompts);
  while (passes.size() < 1024) passes += samePass;
  struct Case {
    const char* what;
    Input in;
    Output out;
    long fileSizeLimit;
    std::string output;  // what reaches the file
    std::string errors;
  };
  const Case cases[] = {
      {"a full device", Input::kFile, Output::kDevFull, 0, "",
       outputFailed("No space left on device")},
      {"a closed standard output", Input::kFile, Output::kClosed, 0, "",
       outputFailed("Bad file descriptor")},
      {"a file-size limit", Input::kFile, Output::kFile, 1024, passes.substr(0, 1024),
       outputFailed("File too large")},
      {"a directory for input", Input::kDirectory, Output::kFile, 0, toCp932(kBanner + kAskInitial),
       inputFailed("Is a directory")},
      {"a closed standard input", Input::kClosed, Output::kFile, 0, toCp932(kBanner + kAskInitial),
       inputFailed("Bad file descriptor")},
  };
  for (const Case& c : cases) {
    Redirections redirections;
    redirections.input = manyPasses;
    redirections.in = c.in;
    redirections.out = c.out;
    redirections.fileSizeLimit = c.fileSizeLimit;
    const RedirectedRun run = runRedirected(redirections);
    EXPECT_EQ(run.exitStatus, 1) << c.what;
    EXPECT_EQ(run.errors, c.errors) << c.what;
    EXPECT_EQ(run.output, c.output) << c.what;
  }
}

TEST(FailuresEndToEnd, TheCommandLinesReportIsCheckedToo) {
  for (Output out : {Output::kDevFull, Output::kClosed}) {
    Redirections redirections;
    redirections.out = out;
    redirections.arguments = {"--exact", "--start", "0", "--target", "3", "--attempts", "3"};
    const RedirectedRun run = runRedirected(redirections);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, outputFailed(out == Output::kDevFull ? "No space left on device"
                                                               : "Bad file descriptor"));
  }
}

// A rules file that never ends is read only up to the cap, then refused by name: memory and
// time stay small whatever the device holds.
TEST(FailuresEndToEnd, AnEndlessRulesFileIsRefusedAtTheCap) {
  Redirections redirections;
  redirections.arguments = {"--rules", "/dev/zero", "--exact", "--start", "0", "--target", "3",
                            "--attempts", "3"};
  const RedirectedRun run = runRedirected(redirections);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.errors,
            toCp932("enhance-sim: /dev/zero: ルールファイルが大きすぎます(1MiBまで)\n"));
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* d = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(d))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(d);
  }
  return names;
}

// A page that cannot be written whole (here a file-size limit far below a page, which the
// report on standard output stays within) leaves the report that was there, and no stray file;
// one written whole replaces it.
TEST(FailuresEndToEnd, AReportIsNeverHalfWritten) {
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/report.html";
  std::ofstream(path) << "the last good report";
  Redirections redirections;
  redirections.arguments = {"--exact",    "--start", "0",        "--target", "12",
                            "--attempts", "1000",    "--report", path};
  redirections.fileSizeLimit = 20000;
  RedirectedRun run = runRedirected(redirections);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, toCp932("enhance-sim: レポートを書き出せません（" + path +
                                ": File too large）。終了します。\n"));
  EXPECT_EQ(contentsOf(path), "the last good report");
  EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"report.html"});

  redirections.fileSizeLimit = 0;
  run = runRedirected(redirections);
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(contentsOf(path).rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"report.html"});
}

// What is not a plain file (here a link) is written in place, as before: replacing it would
// change what it is.
TEST(FailuresEndToEnd, AReportThroughALinkIsWrittenWhereTheLinkLeads) {
  TemporaryDirectory directory;
  const std::string target = directory.path() + "/target.html";
  const std::string link = directory.path() + "/link.html";
  std::ofstream(target) << "old";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  Redirections redirections;
  redirections.arguments = {"--exact",    "--start", "0",        "--target", "3",
                            "--attempts", "3",       "--report", link};
  const RedirectedRun run = runRedirected(redirections);
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  struct stat status {};
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(contentsOf(target).rfind("<!DOCTYPE html>", 0), 0u);
}

TEST(FailuresEndToEnd, TheEndOfTheInputStaysAQuietSuccess) {
  Redirections redirections;
  redirections.input = "0 3";
  const RedirectedRun run = runRedirected(redirections);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, toCp932(kBanner + kAskInitial + kAskTarget + kAskAttempts));
}

TEST(FailuresEndToEnd, AByteOrderMarkIsSkippedOnlyAtTheVeryStart) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string session = kBanner + kAllPrompts + kAnnouncement + zeroToThreeReport("10");
  struct Case {
    std::string input;
    std::string transcript;
  };
  const Case cases[] = {
      {bom + "0 3 3 10 0 0 0", session + kAskContinue},
      {bom + "\n0 3 3 10 0 0 0", session + kAskContinue},
      // Elsewhere it is a word like any other that is not a number.
      {"0 " + bom + " 3 3 10 0 0 0", kBanner + kAskInitial + kAskTarget + kRetryTarget +
                                         kAskAttempts + kAskRepetitions + kAskCoke + kAskEquipment +
                                         kAnnouncement + zeroToThreeReport("10") + kAskContinue},
      // Only the whole mark is skipped; a word that starts like one is refused whole.
      {"\xEF\xBB"
       "0 0 3 3 10 0 0 0",
       kBanner + kAskInitial + kRetryInitial + kAskTarget + kAskAttempts + kAskRepetitions +
           kAskCoke + kAskEquipment + kAnnouncement + zeroToThreeReport("10") + kAskContinue},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runSimulator(c.input);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, toCp932(c.transcript)) << c.input;
  }
}

}  // namespace
}  // namespace enhance::testing
