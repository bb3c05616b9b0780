// The question table against what is made of it: the dialogue's questions, the options and their
// help, the page's fields, and the ranges the texts write out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "simulator/command_line/option_table.h"
#include "simulator/command_line/help.h"
#include "simulator/questions/question.h"
#include "support/memory_stream.h"

namespace enhance {
namespace {

std::string utf8(TextId id) {
  return text(id, TextEncoding::Utf8);
}

TEST(QuestionTable, RowsAreFoundByTheirIdsNamesAndOptions) {
  std::set<std::string> names, options, keys;
  for (const Question& q : questions()) {
    EXPECT_EQ(&question(q.id), &q) << q.name;
    EXPECT_TRUE(names.insert(q.name).second) << q.name;
    EXPECT_TRUE(options.insert(q.option).second) << q.option;
    EXPECT_EQ(questionByOption(q.option), &q) << q.option;
    EXPECT_NE(q.land, nullptr) << q.name;
    if (q.key) {
      EXPECT_TRUE(keys.insert(q.key).second) << q.key;
    }
  }
  EXPECT_EQ(questionByOption("exact"), nullptr);
}

// The six fields of the parameters, in the design's order, each asked once by the dialogue.
TEST(QuestionTable, TheDialogueAsksForEachParameterOnceInOrder) {
  Answers a = noAnswers();
  int asked = 0;
  for (const Question& q : questions()) {
    if (q.prompt == TextId::empty) {
      EXPECT_EQ(q.retry, TextId::empty) << q.name;
      continue;
    }
    ++asked;
    ASSERT_NE(q.retry, TextId::empty) << q.name;
    EXPECT_TRUE(q.land(a, {nullptr, asked, static_cast<double>(asked)})) << q.name;
  }
  EXPECT_EQ(asked, 6);
  EXPECT_EQ(a.parameters.initialLevel, 1);
  EXPECT_EQ(a.parameters.targetLevel, 2);
  EXPECT_EQ(a.parameters.attemptsPerSet, 3);
  EXPECT_EQ(a.parameters.repetitions, 4.0);
  EXPECT_EQ(a.parameters.countCoke, 5);
  EXPECT_EQ(a.parameters.countEquipment, 6);
}

// getopt_long's rows: one per question, in the table's order, then the three actions. --help
// gives each question one line of the option column, and each usage line names its options.
TEST(QuestionTable, TheOptionsAndTheHelpNameEveryQuestionOnce) {
  std::vector<std::string> fromQuestions, fromRows, actions;
  for (const Question& q : questions()) fromQuestions.push_back(q.option);
  for (const OptionRow& row : commandLineOptions()) {
    if (!row.question) {
      actions.push_back(row.name);
      continue;
    }
    fromRows.push_back(row.name);
    EXPECT_STREQ(row.name, row.question->option);
  }
  EXPECT_EQ(fromRows, fromQuestions);
  EXPECT_EQ(actions, (std::vector<std::string>{"exact", "help", "version"}));

  testing::OutputStream out;
  TextOutput help{out.get(), TextEncoding::Utf8, 0};
  printHelp(help);
  help.flush();
  const std::string shown = out.contents();
  for (const Question& q : questions()) {
    const std::string column =
        std::string("\n  --") + q.option + (q.valueName ? std::string(" ") + q.valueName : "");
    size_t lines = 0;
    for (size_t at = shown.find(column); at != std::string::npos; at = shown.find(column, at + 1))
      if (at + column.size() < shown.size() &&
          (shown[at + column.size()] == ' ' || shown[at + column.size()] == '\n'))
        ++lines;
    EXPECT_EQ(lines, 1u) << q.option;
    // The prose's own line breaks are indented under the option column.
    std::string prose = utf8(q.help);
    for (size_t at = prose.find('\n'); at != std::string::npos; at = prose.find('\n', at + 1))
      prose.insert(at + 1, std::string(17, ' '));
    EXPECT_NE(shown.find(prose), std::string::npos) << q.option;
    if (q.kind != QuestionKind::kYesNo) {
      EXPECT_NE(shown.find(acceptsOnMachine(q, kDesignMachine, TextEncoding::Utf8)),
                std::string::npos)
          << q.option;
    }
  }
  // The usage: what a pass needs bare, the rest in brackets.
  EXPECT_NE(shown.find("enhance-sim --start S --target T --attempts N --sets R [--coke]"),
            std::string::npos);
  EXPECT_NE(shown.find("enhance-sim --exact --start S --target T --attempts N [--budget-coke C]"),
            std::string::npos);
  EXPECT_NE(shown.find("[--buy LEVEL=PRICE]..."), std::string::npos);
  EXPECT_NE(shown.find("enhance-sim --help | --version\n"), std::string::npos);
}

// What each number question accepts, written from its bounds; the words of the others.
TEST(QuestionTable, AcceptsIsWrittenFromTheBounds) {
  Machine tall = kDesignMachine;
  tall.top = 30;
  const struct {
    QuestionId id;
    const Machine& machine;
    const char* accepts;
  } cases[] = {
      {QuestionId::initialLevel, kDesignMachine, "0～15の整数"},
      {QuestionId::targetLevel, tall, "1～30の整数"},
      {QuestionId::repetitions, kDesignMachine, "1～9007199254740991の実数"},
      {QuestionId::seed, kDesignMachine, "0～4294967295の整数"},
      {QuestionId::budgetCoke, kDesignMachine, "0～1000000000000の整数"},
      {QuestionId::successScale, kDesignMachine, "0～100の実数、0は除く"},
      {QuestionId::successAdd, kDesignMachine, "-100～100の実数"},
      {QuestionId::buy, kDesignMachine,
       "LEVEL=PRICE、LEVELは目標未満で重複なし、PRICEは0～1000000000000の整数、"
       "+0は--equipment-priceと同じ値"},
      {QuestionId::format, kDesignMachine, "text、json、csvのいずれか"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(acceptsOnMachine(question(c.id), c.machine, TextEncoding::Utf8), c.accepts)
        << question(c.id).name;
}

// The page's fields: every question of the command line but how it writes its report and how
// many threads it takes, each with its texts and a default it takes (blank: none given).
TEST(QuestionTable, ThePageAsksEveryQuestionOfAPass) {
  std::vector<std::string> fields;
  for (const Question& q : questions()) {
    if (q.label == TextId::empty) continue;
    fields.push_back(q.option);
    ASSERT_NE(q.pageDefault, nullptr) << q.name;
    double value = 0.0;
    EXPECT_TRUE(*q.pageDefault == '\0' || readAnswerOnMachine(q, kDesignMachine, q.pageDefault, value)) << q.name;
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"start", "target", "attempts", "sets", "coke",
                                              "equipment", "budget-coke", "budget-equipment",
                                              "coke-price", "equipment-price", "buy", "seed",
                                              "rules", "success-scale", "success-add",
                                              "spent-coke", "spent-equipment", "spent-attempts",
                                              "protect-from", "protection-price", "log"}));
  // Those the page may leave blank.
  for (const char* required : {"start", "target", "attempts", "sets", "coke", "equipment"})
    EXPECT_STRNE(questionByOption(required)->pageDefault, "") << required;
}

// Beside the page's answer, the three questions that move it most; every other field folded
// in a group whose summary names it, and no group for a question the page does not ask.
TEST(QuestionTable, ThePageLeadsWithTheQuestionsThatMoveTheAnswer) {
  std::vector<std::string> lead;
  for (const Question& q : questions()) {
    if (q.label == TextId::empty) {
      EXPECT_EQ(q.pageGroup, PageGroup::kNoField) << q.name;
    } else if (q.pageGroup == PageGroup::kLead) {
      lead.push_back(q.option);
    } else {
      EXPECT_NE(q.pageGroup, PageGroup::kNoField) << q.name;
      EXPECT_NE(q.pageShort, TextId::empty) << q.name;
    }
  }
  EXPECT_EQ(lead, (std::vector<std::string>{"start", "target", "attempts"}));
}

// The dialogue's texts are the design's and write their ranges themselves (a level's high end
// through %d): every number in them is an end of the row's bounds.
TEST(QuestionTable, TheDialoguesTextsWriteTheRowsBounds) {
  for (const Question& q : questions()) {
    if (q.prompt == TextId::empty) continue;
    const std::string low = std::to_string(static_cast<int64_t>(q.bounds.low));
    const std::string high = std::to_string(static_cast<int64_t>(q.bounds.high));
    for (const TextId id : {q.prompt, q.retry}) {
      const std::string t = utf8(id);
      for (size_t i = 0; i < t.size();) {
        if (t[i] < '0' || t[i] > '9') {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < t.size() && t[end] >= '0' && t[end] <= '9') ++end;
        const std::string number = t.substr(i, end - i);
        EXPECT_TRUE(number == low || number == high) << q.name << ": " << number << " in " << t;
        i = end;
      }
      if (q.kind == QuestionKind::kLevel) {
        EXPECT_NE(t.find(low + "～%d"), std::string::npos) << q.name;
      }
      if (q.kind == QuestionKind::kCount) {
        EXPECT_NE(t.find(low + "～" + high), std::string::npos) << q.name;
      }
    }
  }
  // The yes/no questions offer their two answers.
  for (const QuestionId id : {QuestionId::countCoke, QuestionId::countEquipment})
    for (const TextId t : {question(id).prompt, question(id).retry})
      EXPECT_NE(utf8(t).find("(0:いいえ 1:はい)"), std::string::npos) << question(id).name;
}

// The page's reading of a field: the grammar's whole text, then the range.
TEST(QuestionTable, AWholeAnswerIsANumberOfItsFormInItsRange) {
  struct Case {
    QuestionId id;
    const char* text;
    bool taken;
    double value;
  };
  const Case cases[] = {
      {QuestionId::initialLevel, "15", true, 15},
      {QuestionId::initialLevel, "16", false, 0},
      {QuestionId::initialLevel, "1.0", false, 0},
      {QuestionId::targetLevel, "0", false, 0},
      {QuestionId::attemptsPerSet, "+10000", true, 10000},
      {QuestionId::repetitions, "1000.5", true, 1000.5},
      {QuestionId::repetitions, "0.5", false, 0},
      {QuestionId::repetitions, "9007199254740991", true, 9007199254740991.0},
      {QuestionId::repetitions, "9007199254740992", false, 0},
      {QuestionId::repetitions, "0x1p4", false, 0},
      {QuestionId::repetitions, "1e400", false, 0},
      {QuestionId::countCoke, "1", true, 1},
      {QuestionId::countCoke, "2", false, 0},
      {QuestionId::seed, "4294967295", true, 4294967295.0},
      {QuestionId::seed, "4294967296", false, 0},
      {QuestionId::budgetCoke, "1000000000000", true, 1e12},
      {QuestionId::format, "json", false, 0},
      // 0 ends the scale's range but is no scale.
      {QuestionId::successScale, "0", false, 0},
      {QuestionId::successScale, "0.5", true, 0.5},
      {QuestionId::successAdd, "-100", true, -100},
      {QuestionId::cokePrice, "1000000000001", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1.0;
    EXPECT_EQ(readAnswerOnMachine(question(c.id), kDesignMachine, c.text, value), c.taken)
        << question(c.id).name << " " << c.text;
    if (c.taken) {
      EXPECT_EQ(value, c.value) << question(c.id).name << " " << c.text;
    }
  }
}

// A level's answer on another machine: its range follows that machine's top (+2 here), so that a
// target the machine cannot reach is refused before anything is computed for it, and a taller
// machine's high levels are taken.
TEST(QuestionTable, ALevelAnswerIsReadOnTheMachineInUse) {
  Machine small{};
  small.top = 2;
  struct Case {
    QuestionId id;
    const char* text;
    bool taken;
  };
  // And one up to +30, whose start may pass the built-in machine's.
  Machine tall{};
  tall.top = 30;
  const Case cases[] = {
      {QuestionId::initialLevel, "1", true},  {QuestionId::initialLevel, "2", false},
      {QuestionId::targetLevel, "2", true},   {QuestionId::targetLevel, "3", false},
      {QuestionId::attemptsPerSet, "10000", true},
  };
  for (const Case& c : cases) {
    double value = -1.0;
    EXPECT_EQ(readAnswerOnMachine(question(c.id), small, c.text, value), c.taken)
        << question(c.id).name << " " << c.text;
  }
  const Case onTall[] = {
      {QuestionId::initialLevel, "20", true}, {QuestionId::initialLevel, "29", true},
      {QuestionId::initialLevel, "30", false}, {QuestionId::targetLevel, "30", true},
      {QuestionId::targetLevel, "31", false},
  };
  for (const Case& c : onTall) {
    double value = -1.0;
    EXPECT_EQ(readAnswerOnMachine(question(c.id), tall, c.text, value), c.taken)
        << question(c.id).name << " " << c.text;
  }
}

}  // namespace
}  // namespace enhance

