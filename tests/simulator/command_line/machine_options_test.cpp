// --rules and the event bonus end to end: files and bonuses refused before anything runs, the
// level ranges that follow the machine, and the machine as the reports name it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "simulator/command_line/command_line.h"
#include "simulator/console/dialogue.h"
#include "support/command_run.h"
#include "support/fake_pass_environment.h"
#include "support/json_path.h"
#include "support/memory_stream.h"

namespace enhance {
namespace {

using Json = nlohmann::json;
using testing::FakePassEnvironment;
using testing::InputStream;
using testing::jsonAt;
using testing::OutputStream;

using testing::CommandRun;

// Every pass seeded with 7.
CommandRun runWith(std::vector<std::string> args, const std::string& input = "") {
  return testing::runCommand(std::move(args), 7, input);
}

// A rules file in the working directory for the length of a test.
class RulesFile {
 public:
  RulesFile(std::string name, const std::string& contents) : name_(std::move(name)) {
    std::ofstream(name_, std::ios::binary) << contents;
  }
  ~RulesFile() { std::remove(name_.c_str()); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// Levels +0..+2: chances 1/2 and 1/4 (exact in binary), then the top.
const char* const kSmallMachine =
    "name = \"Mini, test\"\n"
    "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 0\ndestroy = false\n"
    "[[level]]\nsuccess = 0.25\ncoke = 2\nfail_to = 0\ndestroy = false\n"
    "[[level]]\nsuccess = 0.0\ncoke = 3\nfail_to = 1\ndestroy = true\n";

const std::string kHint = "使い方は enhance-sim --help で表示されます\n";

TEST(MachineOptions, BadFilesAndBonusesAreRefusedBeforeAnythingRuns) {
  const RulesFile small("refused_small.toml", kSmallMachine);
  const RulesFile tooLikely("refused_chance.toml",
                            "name = \"m\"\n"
                            "[[level]]\nsuccess = 1.0\ncoke = 1\nfail_to = 0\ndestroy = false\n"
                            "[[level]]\nsuccess = 1.5\ncoke = 1\nfail_to = 0\ndestroy = false\n"
                            "[[level]]\nsuccess = 0.0\ncoke = 1\nfail_to = 0\ndestroy = true\n");
  const RulesFile unknownKey("refused_key.toml", "name = \"m\"\ncolour = 1\n");
  // Counters: chance time past the top, and a step so fine that its states would pass the cap.
  const RulesFile chanceTime("refused_chance_time.toml",
                             std::string("chance_time_after = 5\n") + kSmallMachine);
  const RulesFile manyStates(
      "refused_states.toml",
      "name = \"m\"\n"
      "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 0\ndestroy = false\nsuccess_step = 1e-9\n"
      "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 0\ndestroy = false\n"
      "[[level]]\nsuccess = 0.0\ncoke = 1\nfail_to = 0\ndestroy = true\n");
  const RulesFile notToml("refused_syntax.toml", "name = \n");
  // One byte past the cap: refused before it is read as TOML (a real file is some kilobytes).
  const RulesFile tooLarge("refused_large.toml", std::string((1 << 20) + 1, ' '));
  const std::vector<std::string> exact = {"--exact", "--start",    "0", "--target",
                                          "2",       "--attempts", "3"};
  const auto with = [&](std::vector<std::string> front) {
    front.insert(front.end(), exact.begin(), exact.end());
    return front;
  };
  struct Case {
    std::vector<std::string> args;
    std::string line;
    bool hinted = false;  // the usage hint follows: the command line is at fault
  };
  const Case cases[] = {
      // The reader's line alone: the file is at fault, not the command line.
      {with({"--rules", "no-such-rules.toml"}),
       "enhance-sim: no-such-rules.toml: 読み込めません(No such file or directory)\n"},
      {with({"--rules", "."}),
       "enhance-sim: .: ディレクトリです(ルールファイルを指定して下さい)\n"},
      {with({"--rules", tooLikely.name()}),
       "enhance-sim: refused_chance.toml:8: +1 の success に「1.5」は指定できません"
       "(0より大きく1以下の数)\n"},
      {with({"--rules", unknownKey.name()}),
       "enhance-sim: refused_key.toml:2: 知らないキーです: colour\n"},
      {with({"--rules", chanceTime.name()}),
       "enhance-sim: refused_chance_time.toml:1: chance_time_after に「5」は指定できません"
       "(0～2の整数(0は無し))\n"},
      {with({"--rules", manyStates.name()}),
       "enhance-sim: refused_states.toml:7: +0 の success_step に「1e-09」は指定できません"
       "(カウンタの状態が合わせて2000以下に収まる値)\n"},
      {with({"--rules", tooLarge.name()}),
       "enhance-sim: refused_large.toml: ルールファイルが大きすぎます(1MiBまで)\n"},
      // Refused by itself, before the dialogue would start.
      {{"--rules", unknownKey.name()},
       "enhance-sim: refused_key.toml:2: 知らないキーです: colour\n"},
      {{"--rules"},
       "enhance-sim: --rules には値が必要です(強化機のルールファイル(TOML)の名前)\n",
       true},
      {{"--rules", ""},
       "enhance-sim: --rules に「」は指定できません(強化機のルールファイル(TOML)の名前)\n",
       true},
      // The bonus's own ranges.
      {with({"--success-scale", "0"}),
       "enhance-sim: --success-scale に「0」は指定できません(0～100の実数、0は除く)\n", true},
      {with({"--success-scale", "100.5"}),
       "enhance-sim: --success-scale に「100.5」は指定できません(0～100の実数、0は除く)\n", true},
      {with({"--success-scale", "nan"}),
       "enhance-sim: --success-scale に「nan」は指定できません(0～100の実数、0は除く)\n", true},
      {with({"--success-add", "-100.5"}),
       "enhance-sim: --success-add に「-100.5」は指定できません(-100～100の実数)\n", true},
      {with({"--success-add", "1e3"}),
       "enhance-sim: --success-add に「1e3」は指定できません(-100～100の実数)\n", true},
      // In range, but a level is left no chance: +0 of the built-in machine has 1.0, so -100
      // points leave it 0; on the small machine 0.25 * 0.5 - 0.2 < 0 at +1 while +0 keeps 0.05.
      {with({"--success-add", "-100"}),
       "enhance-sim: イベントボーナスで +0 の成功率が0以下になります\n", true},
      {with({"--rules", small.name(), "--success-scale", "0.5", "--success-add", "-20"}),
       "enhance-sim: イベントボーナスで +1 の成功率が0以下になります\n", true},
      // The levels follow the machine's top (+2 here): start 0..1, target 1..2.
      {{"--rules", small.name(), "--exact", "--start", "2", "--target", "2", "--attempts", "3"},
       "enhance-sim: --start に「2」は指定できません(0～1の整数)\n",
       true},
      {{"--rules", small.name(), "--exact", "--start", "0", "--target", "3", "--attempts", "3"},
       "enhance-sim: --target に「3」は指定できません(1～2の整数)\n",
       true},
      {{"--exact", "--start", "0", "--target", "abc", "--attempts", "3", "--rules", small.name()},
       "enhance-sim: --target に「abc」は指定できません(1～2の整数)\n",
       true},
      // The built-in machine's ranges in its own words.
      {with({"--target", "17"}), "enhance-sim: --target に「17」は指定できません(1～16の整数)\n",
       true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    const CommandRun run = runWith(c.args);
    EXPECT_EQ(run.status, 2) << shown;
    std::string expected = c.line;
    if (c.hinted) expected += kHint;
    EXPECT_EQ(run.err, expected) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_EQ(run.seedsAsked + run.passes, 0) << shown;
  }
  // A file's syntax error names the file and the line; the reason is toml++'s.
  const CommandRun run = runWith(with({"--rules", notToml.name()}));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("enhance-sim: refused_syntax.toml:1: TOMLとして読めません(", 0), 0u)
      << run.err;
}

double numberAt(const Json& v, const std::string& path) {
  const Json* m = jsonAt(v, path);
  EXPECT_TRUE(m && m->is_number()) << path;
  return m && m->is_number() ? m->get<double>() : -12345.0;
}

TEST(MachineOptions, JsonCarriesTheMachineAsUsed) {
  const RulesFile small("json_small.toml", kSmallMachine);
  const std::vector<std::string> exact = {"--exact",    "--start", "0",        "--target", "2",
                                          "--attempts", "3",       "--format", "json"};
  const auto with = [&](std::vector<std::string> front) {
    front.insert(front.end(), exact.begin(), exact.end());
    return front;
  };
  // The file's values, the bonus applied: 0.5 * 2 - 0.1 = 0.9 and 0.25 * 2 - 0.1 = 0.4; the top
  // stays at 0.
  CommandRun run =
      runWith(with({"--rules", small.name(), "--success-scale", "2", "--success-add", "-10"}));
  ASSERT_EQ(run.status, 0) << run.err;
  Json v = testing::parsedJson(run.out);
  EXPECT_EQ(jsonAt(v, "machine.name")->get<std::string>(), "Mini, test");
  EXPECT_EQ(numberAt(v, "machine.top"), 2.0);
  EXPECT_EQ(numberAt(v, "machine.success_scale"), 2.0);
  EXPECT_EQ(numberAt(v, "machine.success_add"), -10.0);
  ASSERT_EQ(jsonAt(v, "machine.levels")->size(), 3u);
  const double success[] = {0.9, 0.4, 0.0};
  const double coke[] = {1, 2, 3}, failTo[] = {0, 0, 1};
  const bool destroy[] = {false, false, true};
  for (int level = 0; level < 3; ++level) {
    const std::string at = "machine.levels." + std::to_string(level) + ".";
    EXPECT_NEAR(numberAt(v, at + "success"), success[level], 1e-15) << at;
    EXPECT_EQ(numberAt(v, at + "coke"), coke[level]) << at;
    EXPECT_EQ(numberAt(v, at + "fail_to"), failTo[level]) << at;
    EXPECT_EQ(jsonAt(v, at + "destroy")->get<bool>(), destroy[level]) << at;
  }

  // With no file and no bonus: the built-in machine, named as rules/zendora.toml names it, with
  // that file's values (spot checks at +3, +10 and the top, copied from its text).
  for (const std::vector<std::string>& args : {exact, with({"--rules", ENHANCE_ZENDORA_RULES})}) {
    v = testing::parsedJson(runWith(args).out);
    EXPECT_EQ(jsonAt(v, "machine.name")->get<std::string>(), "ゼンドラ");
    EXPECT_EQ(numberAt(v, "machine.top"), 16.0);
    EXPECT_EQ(numberAt(v, "machine.success_scale"), 1.0);
    EXPECT_EQ(numberAt(v, "machine.success_add"), 0.0);
    ASSERT_EQ(jsonAt(v, "machine.levels")->size(), 17u);
    EXPECT_EQ(numberAt(v, "machine.levels.3.success"), 0.997);
    EXPECT_EQ(numberAt(v, "machine.levels.3.fail_to"), 3.0);
    EXPECT_EQ(numberAt(v, "machine.levels.10.coke"), 12.0);
    EXPECT_TRUE(jsonAt(v, "machine.levels.10.destroy")->get<bool>());
    EXPECT_EQ(numberAt(v, "machine.levels.16.success"), 0.0);
  }
}

TEST(MachineOptions, TextCsvAndPageNameTheMachineAndBonus) {
  const RulesFile small("text_small.toml", kSmallMachine);
  const std::vector<std::string> exact = {"--exact", "--start",    "0", "--target",
                                          "2",       "--attempts", "3"};
  const auto with = [&](std::vector<std::string> front) {
    front.insert(front.end(), exact.begin(), exact.end());
    return front;
  };
  // The built-in machine as it is: the report reads as it always did.
  EXPECT_EQ(runWith(exact).out.rfind("★☆厳密な値☆★\n", 0), 0u);
  EXPECT_EQ(runWith(with({"--rules", small.name()})).out.rfind("強化機：Mini, test(+0～+2)\n★", 0),
            0u);
  EXPECT_EQ(
      runWith(with({"--success-scale", "1.5", "--success-add", "-2.5"}))
          .out.rfind("強化機：ゼンドラ(+0～+16)\nイベントボーナス：成功率×1.5 -2.5ポイント\n★", 0),
      0u);

  std::vector<std::string> csvArgs = with({"--rules", small.name(), "--success-add", "5"});
  csvArgs.insert(csvArgs.end(), {"--format", "csv"});
  const std::string csv = runWith(csvArgs).out;
  const std::string header = csv.substr(0, csv.find('\n'));
  const std::string row = csv.substr(csv.find('\n') + 1);
  const std::string names =
      "start,target,attempts,machine.name,machine.top,machine.success_scale,machine.success_add,"
      "machine.levels.0.success,machine.levels.0.coke,machine.levels.0.fail_to,"
      "machine.levels.0.destroy,";
  EXPECT_EQ(header.rfind(names, 0), 0u) << header;
  // The name quoted for its comma; 0.5 + 0.05 = 0.55, written to round-trip.
  EXPECT_EQ(row.rfind("0,2,3,\"Mini, test\",2,1,5,0.55000000000000004,1,0,false,", 0), 0u) << row;

  // The page, in UTF-8, names both in the question's paragraph.
  const std::string page = "machine_options_page.html";
  ASSERT_EQ(
      runWith(with({"--rules", small.name(), "--success-scale", "3", "--report", page})).status, 0);
  std::string html;
  {
    // Closed before it is removed: Windows removes no open file.
    std::ifstream file(page, std::ios::binary);
    html.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::remove(page.c_str());
  EXPECT_NE(html.find("<p class=\"question\">強化機：Mini, test(+0～+2)<br>"
                      "イベントボーナス：成功率×3 +0ポイント<br>+0からスタート"),
            std::string::npos);
}

// A machine whose coke the walks cannot count, its prices too far apart for the ring of units,
// says so in every form rather than print a number.
TEST(MachineOptions, CokeThatCannotBeWalkedIsSaidNotPrinted) {
  const RulesFile rules("unwalked.toml",
                        "name = \"far\"\n"
                        "[[level]]\nsuccess = 0.5\ncoke = 1\nfail_to = 0\ndestroy = false\n"
                        "[[level]]\nsuccess = 0.5\ncoke = 100000\nfail_to = 0\ndestroy = false\n"
                        "[[level]]\nsuccess = 0.0\ncoke = 3\nfail_to = 0\ndestroy = true\n");
  const std::vector<std::string> args = {"--rules", rules.name(),    "--exact", "--start",
                                         "0",       "--target",      "2",       "--attempts",
                                         "10",      "--budget-coke", "5"};
  const std::string text = runWith(args).out;
  for (const char* percent : {"50", "90", "99"})
    EXPECT_NE(
        text.find(std::string(percent) +
                  "%の確率で達成するためのコークス数(試行回数無制限)：厳密には求められません\n"),
        std::string::npos)
        << text;
  EXPECT_NE(text.find("コークス5個以内で目標に届く確率：厳密には求められません\n"),
            std::string::npos)
      << text;

  std::vector<std::string> jsonArgs = args;
  jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
  const Json json = Json::parse(runWith(jsonArgs).out);
  for (const char* path : {"exact.coke_budget_for.50", "exact.until_reached.chance_within_coke"}) {
    const Json* value = jsonAt(json, path);
    ASSERT_NE(value, nullptr) << path;
    EXPECT_TRUE(value->is_null()) << path;
  }

  const std::string page = "unwalked.html";
  std::vector<std::string> pageArgs = args;
  pageArgs.insert(pageArgs.end(), {"--report", page});
  ASSERT_EQ(runWith(pageArgs).status, 0);
  std::string html;
  {
    std::ifstream file(page, std::ios::binary);
    html.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::remove(page.c_str());
  EXPECT_NE(html.find("厳密には求められません"), std::string::npos);
  for (const std::string& output : {text, html}) {
    EXPECT_EQ(output.find("nan"), std::string::npos);
    EXPECT_EQ(output.find("-2個"), std::string::npos);
  }
}

// A machine whose coke a set could pass what the tally holds is refused before anything runs,
// reckoned on the attempts the pass can make: a dear top that a set below the target never
// attempts does not count, and where not one attempt fits, the line says so.
TEST(MachineOptions, CokeTheTallyCannotHoldIsRefusedOnTheLevelsAttempted) {
  const auto machine = [](const char* const* cokes) {
    std::string text = "name = \"dear\"\n";
    const char* const rules[3] = {"success = 0.5\nfail_to = 0\ndestroy = false\n",
                                  "success = 0.5\nfail_to = 0\ndestroy = false\n",
                                  "success = 0.0\nfail_to = 0\ndestroy = true\n"};
    for (int level = 0; level < 3; ++level)
      text += std::string("[[level]]\n") + rules[level] + "coke = " + cokes[level] + "\n";
    return text;
  };
  struct Case {
    const char* what;
    const char* cokes[3];
    const char* attempts;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"a dear top, never attempted below it", {"1", "2", "1000000"}, "10000", 0, ""},
      {"+1 dear: one attempt a set",
       {"1", "100000", "3"},
       "2",
       2,
       "enhance-sim: --coke: このルールでは使用コークス数を数えられるのは1セット1回までです"
       "(--attempts)\n" +
           kHint},
      {"every attempt dearer than a set may be",
       {"1000000", "1000000", "1000000"},
       "1",
       2,
       "enhance-sim: --coke: "
       "このルールでは1回のコークスが多すぎて使用コークス数を数えられません\n" +
           kHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RulesFile rules("dear.toml", machine(c.cokes));
    const CommandRun run = runWith({"--rules", rules.name(), "--start", "0", "--target", "2",
                                    "--attempts", c.attempts, "--sets", "10", "--coke"});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
  }

  // The dialogue says so and asks again; the question without coke runs.
  const char* const allDear[3] = {"1000000", "1000000", "1000000"};
  const RulesFile rules("dear_dialogue.toml", machine(allDear));
  const CommandRun run = runWith({"--rules", rules.name()}, "0 2 10 5 1 0 0 2 10 5 0 0 0");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("このルールでは1回のコークスが多すぎて使用コークス数を数えられません。"
                         "条件を入力し直して下さい。\n\n初期強化値"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("↑を1セットとして5回繰り返し試した所"), std::string::npos) << run.out;
}

// The dialogue on a file's machine: its line after the banner, and the level questions with its
// ranges. On a file with the built-in top the questions are the built-in ones, byte for byte.
TEST(MachineOptions, TheDialogueAsksWithinTheMachinesRanges) {
  const RulesFile small("dialogue_small.toml", kSmallMachine);
  const CommandRun run = runWith({"--rules", small.name()}, "2 1 3 2 3 10 0 0 0");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string expectedOpening =
      "強化機：Mini, test(+0～+2)\n"
      "\n初期強化値を入力して下さい(0～1の整数)\n"
      "anoあの初期値は0～1の整数で入力して下しあ\n"
      "目標強化値を入力して下さい(1～2の整数)\n"
      "anoあの目標値は1～2の整数で入力して下しあ\n"
      "試行回数";
  const size_t afterBanner = run.out.find("Nev■□■□\n") + std::string("Nev■□■□\n").size();
  EXPECT_EQ(run.out.substr(afterBanner, expectedOpening.size()), expectedOpening) << run.out;
  EXPECT_NE(run.out.find("+1からスタート、+2を目標として3回強化機に突っ込む\n"), std::string::npos);

  const std::string answers = "0 3 3 10 1 1 0";
  const CommandRun onFile = runWith({"--rules", ENHANCE_ZENDORA_RULES}, answers);
  InputStream in(answers);
  OutputStream out;
  FakePassEnvironment clock({.seeds = {7}});
  runDialogue(
      {in.get(), {out.get(), TextEncoding::Utf8}, {stderr, TextEncoding::Utf8}, clock, clock});
  std::string expected = out.contents();
  const size_t bannerEnd = expected.find("Nev■□■□\n") + std::string("Nev■□■□\n").size();
  expected.insert(bannerEnd, "強化機：ゼンドラ(+0～+16)\n");
  EXPECT_EQ(onFile.out, expected);
}

// A machine up to +30 takes a start of +20 and a target of +25 at every door: its levels' range
// follows its top, not the built-in one. Every level below the top is a sure step, so 5 attempts
// reach +25 with chance 1.
TEST(MachineOptions, ATallMachineTakesItsHighLevelsAtEveryDoor) {
  std::string text = "name = \"tall\"\n";
  for (int level = 0; level <= 30; ++level)
    text += std::string("[[level]]\nsuccess = ") + (level < 30 ? "1.0" : "0.0") +
            "\ncoke = 1\nfail_to = 0\ndestroy = false\n";
  const RulesFile tall("tall.toml", text);

  const CommandRun exact = runWith({"--rules", tall.name(), "--exact", "--start", "20", "--target",
                                    "25", "--attempts", "5", "--format", "json"});
  EXPECT_EQ(exact.status, 0) << exact.err;
  const Json v = Json::parse(exact.out);
  EXPECT_EQ(v["exact"]["success_probability"], 1.0);
  EXPECT_EQ(v["start"], 20);

  const CommandRun pass = runWith({"--rules", tall.name(), "--start", "20", "--target", "25",
                                   "--attempts", "5", "--sets", "3"});
  EXPECT_EQ(pass.status, 0) << pass.err;
  EXPECT_NE(pass.out.find("成功率：100.0000%"), std::string::npos) << pass.out;

  const CommandRun beyond = runWith({"--rules", tall.name(), "--exact", "--start", "30",
                                     "--target", "25", "--attempts", "5"});
  EXPECT_EQ(beyond.status, 2);
  EXPECT_EQ(beyond.err, "enhance-sim: --start に「30」は指定できません(0～29の整数)\n" + kHint);

  const CommandRun dialogue = runWith({"--rules", tall.name()}, "20 25 5 3 0 0 0");
  EXPECT_EQ(dialogue.status, 0) << dialogue.err;
  EXPECT_NE(dialogue.out.find("+20からスタート、+25を目標として5回強化機に突っ込む\n"),
            std::string::npos)
      << dialogue.out;
  EXPECT_EQ(dialogue.out.find("anoあの"), std::string::npos) << dialogue.out;
}

}  // namespace
}  // namespace enhance
