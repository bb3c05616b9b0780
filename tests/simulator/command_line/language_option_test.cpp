// --lang and --encoding: every line of the command line, its report page and the dialogue it
// keeps follow them, from the first error on; the data forms do not change with the language.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "simulator/command_line/command_line.h"
#include "support/command_run.h"
#include "support/cp932.h"
#include "support/fake_pass_environment.h"
#include "support/memory_stream.h"
#include "support/run_program.h"

namespace enhance {
namespace {

using testing::CommandRun;

CommandRun runWith(std::vector<std::string> args, const std::string& input = "") {
  return testing::runCommand(std::move(args), 20261214, input);
}

const std::vector<std::string> kExact = {"--exact", "--start", "0", "--target", "3",
                                         "--attempts", "3"};

std::vector<std::string> exactWith(std::vector<std::string> extra) {
  std::vector<std::string> args = kExact;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Characters of the Japanese scripts and full-width forms in UTF-8 text: none in English.
int japaneseCharacters(const std::string& utf8) {
  int count = 0;
  for (size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // U+3000..U+9FFF (E3..E9) and U+FF00..U+FFEF (EF BC..EF BF).
    if ((lead >= 0xE3 && lead <= 0xE9) ||
        (lead == 0xEF && static_cast<unsigned char>(utf8[i + 1]) >= 0xBC))
      ++count;
  }
  return count;
}

TEST(LanguageOption, ErrorsFollowTheLanguageWhereverItIsGiven) {
  const std::string hint = "enhance-sim --help shows the usage\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--lang", "en", "--start", "99", "--target", "3"},
       "enhance-sim: --start does not take \"99\" (a whole number from 0 to 15)\n" + hint},
      // Read first: an error before it in argv is in English too.
      {{"--frobnicate", "--lang=en"}, "enhance-sim: unknown option: --frobnicate\n" + hint},
      {{"--start", "0", "--lang", "en"},
       "enhance-sim: --target is missing (a whole number from 1 to 16)\n" + hint},
      // A language the row does not take: refused in the program's own language.
      {{"--lang", "fr"}, "enhance-sim: --lang に「fr」は指定できません(jaかen)\n"
                         "使い方は enhance-sim --help で表示されます\n"},
      {{"--lang", "en", "--encoding", "utf8"},
       "enhance-sim: --encoding does not take \"utf8\" (cp932 or utf-8)\n" + hint},
  };
  for (const Case& c : cases) {
    const CommandRun run = runWith(c.args);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(LanguageOption, TheTextReportInEnglish) {
  // +0, +1 and +2 succeed every time on the built-in machine: +3 in three attempts, surely.
  // getopt_long's shortened --lan is followed as well.
  for (const auto& lang : {std::vector<std::string>{"--lang", "en"}, {"--lan", "en"}}) {
    const CommandRun run = runWith(exactWith(lang));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("** Exact figures **\n\n"
                            "Starting at +0, aiming for +3, putting the piece into the machine 3 "
                            "times\n"
                            "Chance of reaching the target: 100.0000000000%\n",
                            0),
              0u)
        << run.out;
    EXPECT_EQ(japaneseCharacters(run.out), 0) << run.out;
  }
}

TEST(LanguageOption, JsonAndCsvDoNotChangeWithTheLanguage) {
  for (const char* format : {"json", "csv"}) {
    const CommandRun japanese = runWith(exactWith({"--format", format}));
    const CommandRun english = runWith(exactWith({"--format", format, "--lang", "en"}));
    EXPECT_EQ(english.status, 0);
    EXPECT_EQ(english.out, japanese.out) << format;
  }
}

TEST(LanguageOption, EncodingNamesTheBytes) {
  const CommandRun utf8 = runWith(exactWith({}));
  const CommandRun cp932 = runWith(exactWith({"--encoding", "cp932"}));
  EXPECT_EQ(cp932.out, testing::toCp932(utf8.out));
  // English is ASCII: the same bytes either way.
  EXPECT_EQ(runWith(exactWith({"--lang", "en", "--encoding", "cp932"})).out,
            runWith(exactWith({"--lang", "en"})).out);
}

TEST(LanguageOption, AloneItKeepsTheDialogueInThatLanguage) {
  const CommandRun run = runWith({"--lang", "en"}, "0 3 3 10 0 0 0\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("\n[][] Zendora equipment enhancement Monte Carlo simulator", 0), 0u);
  EXPECT_NE(run.out.find("Chance of success: 100.0000%\n"), std::string::npos) << run.out;
  EXPECT_EQ(japaneseCharacters(run.out), 0) << run.out;
}

TEST(LanguageOption, TheReportPageAndTheProgressLineFollowIt) {
  const std::filesystem::path page = std::filesystem::temp_directory_path() /
                                     ("enhance-sim-en-" + std::to_string(getpid()) + ".html");
  const CommandRun run =
      runWith({"--start", "0", "--target", "12", "--attempts", "1000", "--sets", "100", "--coke",
               "--equipment", "--lang", "en", "--report", page.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string html = testing::readFile(page.c_str());
  std::filesystem::remove(page);
  EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(html.find("Chance of reaching +12"), std::string::npos);
  EXPECT_EQ(japaneseCharacters(html), 0);

  testing::OutputStream out;
  testing::FakePassEnvironment clock({.seeds = {1}});
  ProgressDisplay progress{out.get(), TextEncoding::Utf8, false};
  std::vector<std::string> args = {"enhance-sim", "--lang",   "en", "--exact",    "--start",
                                   "0",           "--target", "1",  "--attempts", "1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  runCommandLine(static_cast<int>(args.size()), argv.data(),
                 {nullptr, {out.get(), TextEncoding::Utf8}, {out.get(), TextEncoding::Utf8}, clock,
                  clock, false, &progress});
  EXPECT_EQ(progress.form.language, Language::English);
}

}  // namespace
}  // namespace enhance
