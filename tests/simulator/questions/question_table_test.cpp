// The question table against what is made of it: the dialogue's questions, the options and their
// help, the page's fields, and the ranges the texts write out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "simulator/command_line/option_table.h"
#include "simulator/command_line/parse_command_line.h"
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
    if (q.option) {
      EXPECT_TRUE(options.insert(q.option).second) << q.option;
      EXPECT_EQ(questionByOption(q.option), &q) << q.option;
    }
    if (q.key) {
      EXPECT_TRUE(keys.insert(q.key).second) << q.key;
    }
    EXPECT_EQ(questionKey(q.id), q.key) << q.name;
  }
  EXPECT_EQ(questionByOption("exact"), nullptr);
}

// The six fields of the parameters, in the design's order, each asked once by the dialogue.
TEST(QuestionTable, TheDialogueAsksForEachParameterOnceInOrder) {
  SimulationParameters p{};
  int asked = 0;
  for (const Question& q : questions()) {
    if (q.prompt == TextId::empty) {
      EXPECT_EQ(q.retry, TextId::empty) << q.name;
      continue;
    }
    ++asked;
    ASSERT_NE(q.retry, TextId::empty) << q.name;
    ASSERT_NE(q.integerField == nullptr, q.realField == nullptr) << q.name;
    if (q.integerField) p.*q.integerField = asked;
    if (q.realField) p.*q.realField = asked;
  }
  EXPECT_EQ(asked, 6);
  EXPECT_EQ(p.initialLevel, 1);
  EXPECT_EQ(p.targetLevel, 2);
  EXPECT_EQ(p.attemptsPerSet, 3);
  EXPECT_EQ(p.repetitions, 4.0);
  EXPECT_EQ(p.countCoke, 5);
  EXPECT_EQ(p.countEquipment, 6);
}

// getopt_long's rows: one per question with an option, in the table's order, then the three
// actions; --help shows each question's lines in that order.
TEST(QuestionTable, TheOptionsAndTheHelpNameEveryQuestionAndNoOther) {
  std::vector<std::string> fromQuestions, fromRows, actions;
  for (const Question& q : questions())
    if (q.option) fromQuestions.push_back(q.option);
  for (const OptionRow& row : commandLineOptions()) {
    if (!row.question) {
      actions.push_back(row.name);
      continue;
    }
    fromRows.push_back(row.name);
    EXPECT_STREQ(row.name, row.question->option);
    EXPECT_EQ(row.low, row.question->low) << row.name;
    EXPECT_EQ(row.high, row.question->high) << row.name;
    EXPECT_EQ(row.accepts, row.question->accepts) << row.name;
  }
  EXPECT_EQ(fromRows, fromQuestions);
  EXPECT_EQ(actions, (std::vector<std::string>{"exact", "help", "version"}));

  testing::OutputStream out;
  TextOutput help{out.get(), TextEncoding::Utf8, 0};
  printHelp(help);
  help.flush();
  const std::string shown = out.contents();
  size_t from = 0;
  for (const Question& q : questions()) {
    const size_t at = shown.find(utf8(q.help), from);
    EXPECT_NE(at, std::string::npos) << q.name;
    if (at != std::string::npos) from = at;
  }
}

// The page's fields: every question of the command line but how it writes its report and how
// many threads it takes, each with its texts and a default it takes (blank: none given).
TEST(QuestionTable, ThePageAsksEveryQuestionOfAPass) {
  std::vector<std::string> fields;
  for (const Question& q : questions()) {
    if (q.label == TextId::empty) continue;
    fields.push_back(q.option);
    EXPECT_NE(q.invalid, TextId::empty) << q.name;
    ASSERT_NE(q.pageDefault, nullptr) << q.name;
    double value = 0.0;
    EXPECT_TRUE(*q.pageDefault == '\0' || readWholeAnswer(q, q.pageDefault, value)) << q.name;
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"start", "target", "attempts", "sets", "coke",
                                              "equipment", "budget-coke", "budget-equipment",
                                              "coke-price", "equipment-price", "buy", "seed",
                                              "rules", "success-scale", "success-add"}));
  // Those the page may leave blank.
  for (const char* required : {"start", "target", "attempts", "sets", "coke", "equipment"})
    EXPECT_STRNE(questionByOption(required)->pageDefault, "") << required;
}

// Every number the question's texts write is an end of its range, and where a text writes a
// range "low～high" it is the table's. The texts are the design's, so they stay as written and
// this ties them to the table.
TEST(QuestionTable, TextsWriteTheTablesRanges) {
  for (const Question& q : questions()) {
    const std::string low = std::to_string(q.low), high = std::to_string(q.high);
    for (const TextId id : {q.prompt, q.retry, q.accepts, q.help, q.label, q.invalid}) {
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
    }
    if (numberForm(q.kind) == NumberForm::kNone || q.kind == QuestionKind::kYesNo) continue;
    const std::string range = low + "～" + high;
    EXPECT_NE(utf8(q.accepts).find(range), std::string::npos) << q.name;
    EXPECT_NE(utf8(q.help).find(range), std::string::npos) << q.name;
    if (q.kind == QuestionKind::kLevel || q.kind == QuestionKind::kCount) {
      if (q.prompt != TextId::empty) {
        EXPECT_NE(utf8(q.prompt).find(range), std::string::npos);
      }
      if (q.retry != TextId::empty) {
        EXPECT_NE(utf8(q.retry).find(range), std::string::npos);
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
    EXPECT_EQ(readWholeAnswer(question(c.id), c.text, value), c.taken)
        << question(c.id).name << " " << c.text;
    if (c.taken) {
      EXPECT_EQ(value, c.value) << question(c.id).name << " " << c.text;
    }
  }
}

// A level's answer on another machine: its range follows that machine's top (+2 here), so that a
// target the machine cannot reach is refused before anything is computed for it.
TEST(QuestionTable, ALevelAnswerIsReadOnTheMachineInUse) {
  Machine small{};
  small.top = 2;
  struct Case {
    QuestionId id;
    const char* text;
    bool taken;
  };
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
}

}  // namespace
}  // namespace enhance

