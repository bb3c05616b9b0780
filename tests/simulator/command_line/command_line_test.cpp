// The command line in-process: a table of command lines good and bad, the JSON read back by a
// strict reader, and --seed against a dialogue pass seeded alike.
#include "simulator/command_line/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "simulator/analysis/exact_figures.h"
#include "simulator/command_line/option_table.h"
#include "simulator/console/dialogue.h"
#include "support/command_run.h"
#include "support/fake_pass_environment.h"
#include "support/json_path.h"
#include "support/memory_stream.h"

namespace enhance {
namespace {

using testing::FakePassEnvironment;
using testing::InputStream;
using Json = nlohmann::json;
using testing::jsonAt;
using testing::OutputStream;

using testing::CommandRun;

CommandRun runWith(std::vector<std::string> args, uint32_t clockSeed = 20261213,
                   const std::string& input = "") {
  return testing::runCommand(std::move(args), clockSeed, input);
}

const std::string kHint = "使い方は enhance-sim --help で表示されます\n";

TEST(CommandLine, BadCommandLinesNameTheOptionAndSimulateNothing) {
  const std::vector<std::string> full = {"--start", "0", "--target", "3", "--attempts", "3"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = full;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "enhance-sim: 知らないオプションです: --frobnicate\n"},
      {{"--foo=3"}, "enhance-sim: 知らないオプションです: --foo\n"},
      {{"-s", "3"}, "enhance-sim: 知らないオプションです: -s\n"},
      // Ambiguous: --start, --sets and --seed.
      {{"--s", "3"}, "enhance-sim: 知らないオプションです: --s\n"},
      {{"--start"}, "enhance-sim: --start には値が必要です(0～15の整数)\n"},
      {with({"--sets"}), "enhance-sim: --sets には値が必要です(1～9007199254740991の実数)\n"},
      {{"--start", "16"}, "enhance-sim: --start に「16」は指定できません(0～15の整数)\n"},
      {{"--start", "-1"}, "enhance-sim: --start に「-1」は指定できません(0～15の整数)\n"},
      {{"--start", "3.5"}, "enhance-sim: --start に「3.5」は指定できません(0～15の整数)\n"},
      {{"--start", " 3"}, "enhance-sim: --start に「 3」は指定できません(0～15の整数)\n"},
      {{"--start", ""}, "enhance-sim: --start に「」は指定できません(0～15の整数)\n"},
      {{"--start=abc"}, "enhance-sim: --start に「abc」は指定できません(0～15の整数)\n"},
      {{"--target", "0"}, "enhance-sim: --target に「0」は指定できません(1～16の整数)\n"},
      {{"--target", "17"}, "enhance-sim: --target に「17」は指定できません(1～16の整数)\n"},
      {{"--attempts", "10001"},
       "enhance-sim: --attempts に「10001」は指定できません(1～10000の整数)\n"},
      {{"--attempts", "99999999999999999999"},
       "enhance-sim: --attempts に「99999999999999999999」は指定できません(1～10000の整数)\n"},
      {with({"--sets", "0.5"}),
       "enhance-sim: --sets に「0.5」は指定できません(1～9007199254740991の実数)\n"},
      {with({"--sets", "9007199254740992"}),
       "enhance-sim: --sets に「9007199254740992」は指定できません(1～9007199254740991の実数)\n"},
      {with({"--sets", "nan"}),
       "enhance-sim: --sets に「nan」は指定できません(1～9007199254740991の実数)\n"},
      {with({"--sets", "inf"}),
       "enhance-sim: --sets に「inf」は指定できません(1～9007199254740991の実数)\n"},
      {with({"--sets", "10x"}),
       "enhance-sim: --sets に「10x」は指定できません(1～9007199254740991の実数)\n"},
      // Hexadecimal, which strtod would read, is no decimal real.
      {with({"--sets", "0x1p4"}),
       "enhance-sim: --sets に「0x1p4」は指定できません(1～9007199254740991の実数)\n"},
      {with({"--sets", "1e400"}),
       "enhance-sim: --sets に「1e400」は指定できません(1～9007199254740991の実数)\n"},
      {{"--start", "0x1"}, "enhance-sim: --start に「0x1」は指定できません(0～15の整数)\n"},
      {with({"--sets", "1", "--seed", "4294967296"}),
       "enhance-sim: --seed に「4294967296」は指定できません(0～4294967295の整数)\n"},
      {with({"--sets", "1", "--seed", "-1"}),
       "enhance-sim: --seed に「-1」は指定できません(0～4294967295の整数)\n"},
      {with({"--sets", "1", "--format", "xml"}),
       "enhance-sim: --format に「xml」は指定できません(text、json、csvのいずれか)\n"},
      {with({"--sets", "1", "--coke=1"}), "enhance-sim: --coke は値を取りません\n"},
      {with({"--sets", "1", "extra"}), "enhance-sim: 余分な引数です: extra\n"},
      {with({"--exact", "--sets", "10"}), "enhance-sim: --exact と --sets は一緒に使えません\n"},
      {with({"--exact", "--seed", "1"}), "enhance-sim: --exact と --seed は一緒に使えません\n"},
      {with({"--exact", "--coke"}), "enhance-sim: --exact と --coke は一緒に使えません\n"},
      {full, "enhance-sim: --sets がありません(1～9007199254740991の実数)\n"},
      {{"--exact", "--start", "0", "--attempts", "3"},
       "enhance-sim: --target がありません(1～16の整数)\n"},
      {{"--sets", "10"}, "enhance-sim: --start がありません(0～15の整数)\n"},
      {{"--threads", "0"}, "enhance-sim: --threads に「0」は指定できません(1～256の整数)\n"},
      {with({"--threads", "257"}),
       "enhance-sim: --threads に「257」は指定できません(1～256の整数)\n"},
      {{"--threads"}, "enhance-sim: --threads には値が必要です(1～256の整数)\n"},
      // Each once named another option.
      {{"--report"}, "enhance-sim: --report には値が必要です(書き出すHTMLファイルの名前)\n"},
      {{"--help=3"}, "enhance-sim: --help は値を取りません\n"},
      {{"--version=3"}, "enhance-sim: --version は値を取りません\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    const CommandRun run = runWith(c.args);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.err, c.line + kHint) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_EQ(run.passes + run.seedsAsked, 0) << shown;
  }
}

// Every option of the table, given wrong each way it can be: a missing value, a value where it
// takes none, a number just outside its range. Each names that option and simulates nothing.
TEST(CommandLine, EveryOptionNamesItselfWhenGivenWrong) {
  for (const OptionRow& row : commandLineOptions()) {
    const std::string name = std::string("--") + row.name;
    std::vector<std::vector<std::string>> wrong;
    if (!row.takesValue) wrong.push_back({name + "=1"});
    if (row.takesValue) wrong.push_back({name});
    const bool number =
        row.takesValue && numberForm(row.question->kind) != NumberForm::kNone;
    if (number) {
      const Bounds b = row.question->bounds;
      wrong.push_back({name, std::to_string(static_cast<int64_t>(b.low) - (b.lowExcluded ? 0 : 1))});
      wrong.push_back({name, std::to_string(static_cast<int64_t>(b.high) + 1)});
    }
    // LEVEL=PRICE: read whole, each level once, the level below the target (known at the end),
    // and a +0 piece, being a new piece, at the new piece's price.
    if (row.question && row.question->kind == QuestionKind::kLevelPrice) {
      const std::vector<std::string> full = {"--exact", "--start", "0", "--target", "5",
                                             "--attempts", "3"};
      const auto plus = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = full;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
      };
      const std::string tooDear =
          "1=" + std::to_string(static_cast<int64_t>(row.question->bounds.high) + 1);
      wrong.push_back(plus({name, "3"}));
      wrong.push_back(plus({name, "=5"}));
      wrong.push_back(plus({name, "3="}));
      wrong.push_back(plus({name, "x=5"}));
      wrong.push_back(plus({name, "1=-1"}));
      wrong.push_back(plus({name, tooDear}));
      wrong.push_back(plus({name, "5=10"}));
      wrong.push_back(plus({name, "30=10"}));
      wrong.push_back(plus({name, "2=10", name, "2=10"}));
      wrong.push_back(plus({"--equipment-price", "6", name, "0=5"}));
    }
    for (const std::vector<std::string>& args : wrong) {
      std::string shown;
      for (const std::string& a : args) shown += a + " ";
      const CommandRun run = runWith(args);
      EXPECT_EQ(run.status, 2) << shown;
      EXPECT_EQ(run.err.rfind("enhance-sim: " + name + " ", 0), 0u) << shown << ": " << run.err;
      if (row.takesValue) {
        EXPECT_NE(run.err.find(acceptsOnMachine(*row.question, kDesignMachine, TextEncoding::Utf8)),
                  std::string::npos)
            << shown;
      }
      EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), kHint) << shown;
      EXPECT_EQ(run.out, "") << shown;
      EXPECT_EQ(run.passes + run.seedsAsked, 0) << shown;
    }
  }
}

TEST(CommandLine, HelpAndVersion) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--help", "--start", "99"}}) {
    const CommandRun run = runWith(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("使い方:\n", 0), 0u);
    EXPECT_NE(run.out.find("--format F"), std::string::npos);
    for (const OptionRow& row : commandLineOptions())
      EXPECT_NE(run.out.find(std::string("--") + row.name), std::string::npos) << row.name;
  }
  const CommandRun run = runWith({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "enhance-sim ver. 0.10\n");
}

Json parsed(const std::string& text) {
  return testing::parsedJson(text);
}

double numberAt(const Json& v, const std::string& path) {
  const Json* m = jsonAt(v, path);
  EXPECT_TRUE(m && m->is_number()) << path;
  return m && m->is_number() ? m->get<double>() : -12345.0;
}

bool isNull(const Json& v, const std::string& path) {
  const Json* m = jsonAt(v, path);
  return m && m->is_null();
}

// What the player spent, in a player's words: +0 to +3 is a sure climb of 3 attempts, 1 + 2 + 3
// coke and one piece, so whoever spent that is luckier than no one, and the median is just that.
TEST(CommandLine, WhatWasSpentInAPlayersWords) {
  const CommandRun run =
      runWith({"--exact", "--start", "0", "--target", "3", "--attempts", "3", "--spent-coke", "6",
               "--spent-equipment", "1", "--spent-attempts", "3"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("コークス6個で届いたのは、0.0%の人より運がよい結果です(中央値6個)\n"
                         "装備1個で届いたのは、0.0%の人より運がよい結果です(中央値1個)\n"
                         "試行3回で届いたのは、0.0%の人より運がよい結果です(中央値3回)\n"),
            std::string::npos)
      << run.out;
}

TEST(CommandLine, ExactJsonOfTheCertainClimb) {
  const CommandRun run =
      runWith({"--exact", "--start", "0", "--target", "3", "--attempts", "3", "--format", "json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.passes + run.seedsAsked, 0);
  const Json v = parsed(run.out);
  EXPECT_EQ(numberAt(v, "exact.success_probability"), 1.0);
  EXPECT_EQ(numberAt(v, "exact.expected_attempts"), 3.0);
  EXPECT_EQ(numberAt(v, "exact.coke_mean"), 6.0);
  EXPECT_EQ(numberAt(v, "exact.coke_sd"), 0.0);
  EXPECT_EQ(numberAt(v, "exact.equipment_mean"), 1.0);
  EXPECT_EQ(numberAt(v, "exact.equipment_sd"), 0.0);
  for (const char* q : {"50", "90", "99"}) {
    EXPECT_EQ(numberAt(v, std::string("exact.attempts_for.") + q), 3.0);
    EXPECT_EQ(numberAt(v, std::string("exact.coke_budget_for.") + q), 6.0);
  }
  EXPECT_EQ(jsonAt(v, "simulation"), nullptr);
}

TEST(CommandLine, ImpossibleSetHasNullMeansAndRoundTrippingNumbers) {
  CommandRun run = runWith(
      {"--exact", "--start", "0", "--target", "12", "--attempts", "11", "--format", "json"});
  Json v = parsed(run.out);
  EXPECT_EQ(numberAt(v, "exact.success_probability"), 0.0);
  for (const char* key : {"coke_mean", "coke_sd", "equipment_mean", "equipment_sd"})
    EXPECT_TRUE(isNull(v, std::string("exact.") + key)) << key;
  // Quantiles do not depend on the attempts per set.
  EXPECT_EQ(numberAt(v, "exact.attempts_for.50"), 570.0);

  run = runWith(
      {"--exact", "--start", "0", "--target", "12", "--attempts", "1000", "--format", "json"});
  v = parsed(run.out);
  EXPECT_EQ(numberAt(v, "exact.success_probability"),
            exactFigures(kDesignMachine, 0, 12, 1000).successProbability);
}

TEST(CommandLine, SimulationJsonHasTheAskedSectionsOnly) {
  const std::vector<std::string> base = {"--start", "0",      "--target", "12",       "--attempts",
                                         "1000",    "--sets", "2000",     "--format", "json"};
  std::vector<std::string> both = base;
  both.insert(both.end(), {"--coke", "--equipment"});
  const CommandRun run = runWith(both);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const Json v = parsed(run.out);
  // Without --seed: the clock's seed, printed. With it, the golden dialogue pass.
  EXPECT_EQ(numberAt(v, "simulation.seed"), 20261213.0);
  EXPECT_EQ(numberAt(v, "simulation.sets"), 2000.0);
  EXPECT_EQ(numberAt(v, "simulation.successful_sets"), 1412.0);
  EXPECT_EQ(numberAt(v, "simulation.success_rate"), 0.706);
  const Json* ci = jsonAt(v, "simulation.success_rate_ci95");
  ASSERT_TRUE(ci && ci->is_array() && ci->size() == 2u);
  EXPECT_NEAR((*ci)[0].get<double>(), 0.6857, 1e-4);
  EXPECT_NEAR((*ci)[1].get<double>(), 0.7256, 1e-4);
  EXPECT_EQ(numberAt(v, "simulation.coke.max"), 5293.0);
  EXPECT_EQ(numberAt(v, "simulation.coke.min"), 80.0);
  EXPECT_NEAR(numberAt(v, "simulation.coke.mean"), 2005.6218, 1e-4);
  const double p50 = numberAt(v, "simulation.coke.p50"), p90 = numberAt(v, "simulation.coke.p90");
  const double p99 = numberAt(v, "simulation.coke.p99");
  EXPECT_TRUE(80 <= p50 && p50 <= p90 && p90 <= p99 && p99 <= 5293) << p50 << " " << p99;
  EXPECT_EQ(numberAt(v, "simulation.equipment.max"), 19.0);
  EXPECT_NE(jsonAt(v, "exact.coke_budget_for.99"), nullptr);

  const Json plain = parsed(runWith(base).out);
  EXPECT_EQ(jsonAt(plain, "simulation.coke"), nullptr);
  EXPECT_EQ(jsonAt(plain, "simulation.equipment"), nullptr);
  EXPECT_NE(jsonAt(plain, "simulation.success_rate"), nullptr);
}

std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

TEST(CommandLine, CsvIsAHeaderAndOneRowOfTheJsonValues) {
  const std::vector<std::string> args = {"--start",    "15",     "--target", "1",
                                         "--attempts", "50",     "--sets",   "1000",
                                         "--coke",     "--seed", "4242"};
  std::vector<std::string> csvArgs = args, jsonArgs = args;
  csvArgs.insert(csvArgs.end(), {"--format", "csv"});
  jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
  const std::string csv = runWith(csvArgs).out;
  const Json json = parsed(runWith(jsonArgs).out);
  const size_t newline = csv.find('\n');
  ASSERT_NE(newline, std::string::npos);
  ASSERT_EQ(csv.back(), '\n');
  const std::vector<std::string> header = splitCsv(csv.substr(0, newline));
  const std::vector<std::string> row = splitCsv(csv.substr(newline + 1, csv.size() - newline - 2));
  ASSERT_EQ(header.size(), row.size());
  EXPECT_EQ(header.front(), "start");
  EXPECT_EQ(header.back(), "simulation.coke.p99");
  for (size_t i = 0; i < header.size(); ++i) {
    std::string path = header[i];
    double expected = 0.0;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".low") == 0) {
      expected = (*jsonAt(json, path.substr(0, path.size() - 4)))[0].get<double>();
    } else if (path.size() > 5 && path.compare(path.size() - 5, 5, ".high") == 0) {
      expected = (*jsonAt(json, path.substr(0, path.size() - 5)))[1].get<double>();
    } else if (const Json* v = jsonAt(json, path); v && v->is_string()) {
      std::string quoted = "\"";  // appended: GCC 12's -Wrestrict trips on operator+
      quoted += v->get<std::string>();
      quoted += '"';
      EXPECT_EQ(row[i], quoted) << path;
      continue;
    } else if (v && v->is_boolean()) {
      EXPECT_EQ(row[i], v->get<bool>() ? "true" : "false") << path;
      continue;
    } else {
      expected = numberAt(json, path);
    }
    EXPECT_EQ(std::strtod(row[i].c_str(), nullptr), expected) << path;
  }
}

// +0 -> +3 never fails: 3 attempts, 1 + 2 + 3 coke, the one piece. With a coke at 10, a +1 piece
// at 3 and a +2 piece at 5, the cheapest is to buy the +2 at once: 5 + 3 x 10 = 35 against 60.
TEST(CommandLine, PricesOfTheCertainClimb) {
  const std::vector<std::string> args = {
      "--exact", "--start", "0", "--target", "3", "--attempts", "3", "--coke-price", "10",
      "--equipment-price", "100", "--buy", "1=3", "--buy", "2=5", "--budget-coke", "6",
      "--budget-equipment", "1"};
  std::vector<std::string> jsonArgs = args;
  jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
  const CommandRun run = runWith(jsonArgs);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json v = parsed(run.out);
  EXPECT_EQ(numberAt(v, "exact.until_reached.cost_mean"), 60.0);
  EXPECT_EQ(numberAt(v, "exact.until_reached.cost_sd"), 0.0);
  EXPECT_EQ(numberAt(v, "exact.until_reached.chance_within_both"), 1.0);
  const double fromEach[3][4] = {{3, 6, 1, 60}, {2, 5, 1, 50}, {1, 3, 1, 30}};
  ASSERT_EQ(jsonAt(v, "exact.from_each_start")->size(), 3u);
  for (int start = 0; start < 3; ++start) {
    const std::string at = "exact.from_each_start." + std::to_string(start) + ".";
    EXPECT_EQ(numberAt(v, at + "start"), start);
    EXPECT_EQ(numberAt(v, at + "attempts_mean"), fromEach[start][0]) << start;
    EXPECT_EQ(numberAt(v, at + "coke_mean"), fromEach[start][1]) << start;
    EXPECT_EQ(numberAt(v, at + "equipment_mean"), fromEach[start][2]) << start;
    EXPECT_EQ(numberAt(v, at + "cost_mean"), fromEach[start][3]) << start;
  }
  // From +1 the +2 piece beats two coke too (5 < 20); at +2 there is nothing above to buy.
  EXPECT_EQ(numberAt(v, "exact.plan.at_level.0.buy"), 2.0);
  EXPECT_EQ(numberAt(v, "exact.plan.at_level.1.buy"), 2.0);
  EXPECT_TRUE(isNull(v, "exact.plan.at_level.2.buy"));
  EXPECT_EQ(jsonAt(v, "exact.plan.after_loss")->size(), 0u);
  EXPECT_EQ(numberAt(v, "exact.plan.cost_mean"), 35.0);
  EXPECT_EQ(numberAt(v, "exact.plan.cost_sd"), 0.0);
  EXPECT_EQ(numberAt(v, "exact.plan.default_cost_mean"), 60.0);

  const std::string text = runWith(args).out;
  for (const char* line : {"コークス6個以内かつ装備1個以内で目標に届く確率：100.0000%\n",
                           "費用：期待値60.0000 標準偏差0.0000\n", "  +1：2.0000回 5.0000個 1.0000個 50.0000\n",
                           "  +0：+2の装備を買う\n", "  +2：そのまま続ける\n",
                           "費用：期待値35.0000 標準偏差0.0000(買わない場合の期待値60.0000)\n",
                           "買わない場合より期待値で25.0000安くなります\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  std::vector<std::string> csvArgs = args;
  csvArgs.insert(csvArgs.end(), {"--format", "csv"});
  const std::string csv = runWith(csvArgs).out;
  const std::vector<std::string> header = splitCsv(csv.substr(0, csv.find('\n')));
  const std::vector<std::string> values = splitCsv(csv.substr(csv.find('\n') + 1));
  ASSERT_EQ(header.size(), values.size());
  const auto cell = [&](const std::string& name) {
    const auto at = std::find(header.begin(), header.end(), name);
    return at == header.end() ? std::string("missing") : values[size_t(at - header.begin())];
  };
  EXPECT_EQ(cell("exact.until_reached.chance_within_both"), "1");
  EXPECT_EQ(cell("exact.from_each_start.2.cost_mean"), "30");
  EXPECT_EQ(cell("exact.plan.at_level.0.buy"), "2");
  EXPECT_EQ(cell("exact.plan.cost_mean"), "35");
}

// +3 -> +4 and +10 -> +11 are single geometric trials (success p, c coke an attempt) when nothing
// else happens: mean c/p, spread c sqrt(1 - p) / p. From +10 a loss is met by buying another +10
// piece for nothing, which the plan must take over a new piece at 5 (bought up to +10 anyway).
TEST(CommandLine, PricesOfGeometricTrials) {
  struct Case {
    const char* start;
    const char* target;
    double p;
    double coke;
    std::vector<std::string> extra;
    const char* mean;  // the key whose mean is c/p
    const char* sd;
  };
  const Case cases[] = {
      {"3", "4", 0.997, 4, {"--coke-price", "1"}, "exact.until_reached.cost_mean",
       "exact.until_reached.cost_sd"},
      {"10", "11", 0.339, 12, {"--coke-price", "1", "--equipment-price", "5", "--buy", "10=0"},
       "exact.plan.cost_mean",
       "exact.plan.cost_sd"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--exact", "--start", c.start, "--target", c.target,
                                     "--attempts", "5", "--format", "json"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CommandRun run = runWith(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json v = parsed(run.out);
    EXPECT_NEAR(numberAt(v, c.mean), c.coke / c.p, 1e-9) << c.start;
    EXPECT_NEAR(numberAt(v, c.sd), c.coke * std::sqrt(1 - c.p) / c.p, 1e-9) << c.start;
  }
  const Json v = parsed(runWith({"--exact", "--start", "10", "--target", "11", "--attempts", "5",
                                 "--format", "json", "--coke-price", "1", "--equipment-price", "5",
                                 "--buy", "10=0"})
                            .out);
  EXPECT_EQ(numberAt(v, "exact.plan.at_level.0.buy"), 10.0);
  EXPECT_EQ(numberAt(v, "exact.plan.after_loss.0.level"), 10.0);
  EXPECT_EQ(numberAt(v, "exact.plan.after_loss.0.buy"), 10.0);
  EXPECT_GT(numberAt(v, "exact.plan.default_cost_mean"), 12 / 0.339 + 1);
}

// Within c coke and e pieces from +3 to +4, nothing is ever lost: the chance is that one of
// floor(c / 4) attempts succeeds, whatever e.
TEST(CommandLine, ChanceWithinBothBudgetsOfALosslessClimb) {
  for (const int coke : {3, 4, 9, 41}) {
    const Json v = parsed(runWith({"--exact", "--start", "3", "--target", "4", "--attempts", "5",
                                   "--format", "json", "--budget-coke", std::to_string(coke),
                                   "--budget-equipment", "7"})
                              .out);
    EXPECT_NEAR(numberAt(v, "exact.until_reached.chance_within_both"),
                1 - std::pow(0.003, coke / 4), 1e-15)
        << coke;
  }
}

// Machines whose outcomes the level does not tell (protection; destroy chances beside failures
// that keep the piece): the pass runs them attempt by attempt, the same sets on any number of
// threads, lands where the exact chance says, and gives the very sets it gave before the walk
// went over states (the simulation as the build of b0c7971 printed it, but for its standard
// errors from the exact chance, which the analysis gives).
TEST(CommandLine, APassOfAProtectedOrDestroyingMachineAgreesWithTheExactChance) {
  struct Case {
    std::vector<std::string> machine;
    const char* simulationBefore;
  };
  const Case cases[] = {
      {{"--rules", ENHANCE_PROTECTION_RULES, "--target", "6", "--protect-from", "3"},
       R"({"seed": 11, "sets": 200000.0, "successful_sets": 54228.0, "success_rate": 0.27114,
          "success_rate_ci95": [0.269196126868572, 0.2730926645252261],
          "coke": {"max": 40, "min": 6, "mean": 22.947610090728034, "p50": 23, "p90": 37,
                   "p99": 40},
          "equipment": {"max": 1, "min": 1, "mean": 1.0, "p50": 1, "p90": 1, "p99": 1}})"},
      {{"--rules", ENHANCE_DESTROY_RULES, "--target", "9"},
       R"({"seed": 11, "sets": 200000.0, "successful_sets": 48839.0, "success_rate": 0.244195,
          "success_rate_ci95": [0.24231711550145452, 0.24608271095354217],
          "coke": {"max": 150, "min": 30, "mean": 80.96887733164073, "p50": 80, "p90": 122,
                   "p99": 137},
          "equipment": {"max": 10, "min": 1, "mean": 2.4262577038841915, "p50": 2, "p90": 4,
                        "p99": 6}})"}};
  for (const Case& c : cases) {
    std::string outputs[2];
    for (const int threads : {1, 2}) {
      std::vector<std::string> args = c.machine;
      args.insert(args.end(), {"--start", "0", "--attempts", "40", "--sets", "200000", "--seed",
                               "11", "--coke", "--equipment", "--threads",
                               std::to_string(threads), "--format", "json"});
      outputs[threads - 1] = runWith(args).out;
    }
    EXPECT_EQ(outputs[0], outputs[1]) << c.machine[1];
    const Json v = parsed(outputs[0]);
    EXPECT_LT(std::abs(numberAt(v, "simulation.standard_errors_from_exact")), 4.0) << c.machine[1];
    Json simulation = v["simulation"];
    simulation.erase("standard_errors_from_exact");
    EXPECT_EQ(simulation, Json::parse(c.simulationBefore)) << c.machine[1];
  }
}

// The counter machines of the rules folder, asked every figure: a seeded pass on 1 and 2 threads
// alike and within 4 standard errors of the exact chance; the joint budget chance within each
// single one; the cheapest protection choice no dearer than any other.
TEST(CommandLine, CounterMachinesAnswerEveryFigure) {
  const std::vector<std::string> cases[] = {
      {"--rules", ENHANCE_STAR_FORCE_RULES, "--start", "10", "--target", "15", "--attempts", "300",
       "--protection-price", "30", "--budget-coke", "20000", "--budget-equipment", "3"},
      {"--rules", ENHANCE_HONING_RULES, "--start", "0", "--target", "10", "--attempts", "60",
       "--budget-coke", "80", "--budget-equipment", "1"},
  };
  for (const auto& machine : cases) {
    std::string outputs[2];
    for (const int threads : {1, 2}) {
      std::vector<std::string> args = machine;
      args.insert(args.end(), {"--sets", "100000", "--seed", "5", "--coke", "--equipment",
                               "--coke-price", "1", "--equipment-price", "500", "--threads",
                               std::to_string(threads), "--format", "json"});
      const CommandRun run = runWith(args);
      ASSERT_EQ(run.status, 0) << run.err;
      outputs[threads - 1] = run.out;
    }
    EXPECT_EQ(outputs[0], outputs[1]) << machine[1];
    const Json v = parsed(outputs[0]);
    EXPECT_LT(std::abs(numberAt(v, "simulation.standard_errors_from_exact")), 4.0) << machine[1];
    const double both = numberAt(v, "exact.until_reached.chance_within_both");
    EXPECT_LE(both, numberAt(v, "exact.until_reached.chance_within_coke")) << machine[1];
    EXPECT_LE(both, numberAt(v, "exact.until_reached.chance_within_equipment")) << machine[1];
    if (v["exact"].contains("protection_table")) {
      const Json& table = v["exact"]["protection_table"];
      double least = 1e300;
      for (const Json& row : table) least = std::min(least, row["cost_mean"].get<double>());
      for (const Json& row : table) {
        if (row.value("cheapest", false)) {
          EXPECT_EQ(row["cost_mean"].get<double>(), least);
        }
      }
    }
  }
}

// The issue's command: budgets a player aiming at +16 owns are answered, with both single
// chances beside the joint one, which neither exceeds.
TEST(CommandLine, LargeBothBudgetsAreAnswered) {
  const CommandRun run = runWith({"--exact", "--start", "0", "--target", "16", "--attempts",
                                  "100", "--format", "json", "--budget-coke", "200000",
                                  "--budget-equipment", "30"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json v = parsed(run.out);
  const double both = numberAt(v, "exact.until_reached.chance_within_both");
  EXPECT_GT(both, 0.0);
  EXPECT_LE(both, numberAt(v, "exact.until_reached.chance_within_coke"));
  EXPECT_LE(both, numberAt(v, "exact.until_reached.chance_within_equipment"));
}

// Each question the reports carry, under the table's key, with the value the option gave.
TEST(CommandLine, ReportsCarryEveryKeyedQuestionUnderItsKey) {
  const std::vector<std::string> args = {
      "--start", "15",   "--target",        "1",   "--attempts",    "50",  "--sets", "1000.5",
      "--seed",  "4242", "--success-scale", "1.5", "--success-add", "-2.5", "--spent-attempts",
      "60",      "--spent-coke", "200", "--spent-equipment", "2", "--protect-from", "3"};
  std::vector<std::string> csvArgs = args, jsonArgs = args;
  csvArgs.insert(csvArgs.end(), {"--format", "csv"});
  jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
  const Json json = parsed(runWith(jsonArgs).out);
  const std::string csv = runWith(csvArgs).out;
  const std::vector<std::string> header = splitCsv(csv.substr(0, csv.find('\n')));
  int keyed = 0;
  for (const Question& q : questions()) {
    if (!q.key) continue;
    ++keyed;
    std::string given;
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == std::string("--") + q.option) given = args[i + 1];
    ASSERT_NE(given, "") << q.name;
    EXPECT_EQ(numberAt(json, q.key), std::strtod(given.c_str(), nullptr)) << q.name;
    EXPECT_EQ(std::count(header.begin(), header.end(), q.key), 1) << q.name;
  }
  EXPECT_EQ(keyed, 11);
}

// The dialogue's report for the same answers, seeded with `seed`, from its heading to the
// continuation question.
std::string dialogueReport(const std::string& answers, uint32_t seed) {
  testing::InputStream in(answers);
  OutputStream out;
  FakePassEnvironment clock({.seeds = {seed}});
  runDialogue(
      {in.get(), {out.get(), TextEncoding::Utf8}, {stderr, TextEncoding::Utf8}, clock, clock});
  const std::string transcript = out.contents();
  const size_t from = transcript.find("★☆Result☆★");
  return transcript.substr(from, transcript.find("続けますか", from) - from);
}

TEST(CommandLine, SeedRepeatsADialoguePassStartedAtThatTime) {
  for (uint32_t seed : {1u, 4242u, 1700000000u}) {
    const std::string seedText = std::to_string(seed);
    const CommandRun run = runWith({"--start", "5", "--target", "9", "--attempts", "200", "--sets",
                                    "3000", "--coke", "--equipment", "--seed", seedText},
                                   /*clockSeed=*/seed + 1);
    EXPECT_EQ(run.seedsAsked, 0);
    const std::string report = dialogueReport("5 9 200 3000 1 1 0", seed);
    // Every line of the dialogue's report is in the command line's, in the same order.
    size_t at = 0;
    for (size_t from = 0, end; (end = report.find('\n', from)) != std::string::npos;
         from = end + 1) {
      const std::string line = report.substr(from, end - from + 1);
      if (line == "\n") continue;
      const size_t found = run.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << seed << ": " << line;
      if (found != std::string::npos) at = found + line.size();
    }
    EXPECT_NE(run.out.find("乱数の種：" + seedText + "\n"), std::string::npos);
  }
}

TEST(CommandLine, ThreadsChangeNothingButTheTime) {
  // A pass long enough for several chunks of sets, on one thread and on three.
  const std::vector<std::string> pass = {"--start", "0",      "--target", "12",     "--attempts",
                                         "1000",    "--sets", "30000",    "--coke", "--equipment",
                                         "--seed",  "77",     "--format", "json"};
  std::vector<std::string> one = pass, three = pass;
  one.insert(one.end(), {"--threads", "1"});
  three.insert(three.end(), {"--threads", "3"});
  const CommandRun oneRun = runWith(one);
  const CommandRun threeRun = runWith(three);
  EXPECT_EQ(oneRun.status, 0);
  EXPECT_EQ(threeRun.status, 0);
  EXPECT_EQ(threeRun.out, oneRun.out);

  // --threads alone is the dialogue, transcript for transcript.
  const std::string answers = "0 12 1000 20000 1 1 1 0";
  const CommandRun dialogue = runWith({"--threads", "2"}, 5, answers);
  InputStream in(answers);
  OutputStream out;
  FakePassEnvironment clock({.seeds = {5}});
  runDialogue(
      {in.get(), {out.get(), TextEncoding::Utf8}, {stderr, TextEncoding::Utf8}, clock, clock, 1});
  EXPECT_EQ(dialogue.status, 0);
  EXPECT_EQ(dialogue.out, out.contents());
  EXPECT_EQ(dialogue.seedsAsked, 2);
}

}  // namespace
}  // namespace enhance
