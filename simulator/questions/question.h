// The player's questions, one row each: what the dialogue asks, what the command line takes, what
// the report calls it and what the page's form shows all come from these rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/texts.h"

namespace enhance {

// In the table's order, which is the dialogue's and the help's.
enum class QuestionId {
  initialLevel,
  targetLevel,
  attemptsPerSet,
  repetitions,
  countCoke,
  countEquipment,
  budgetCoke,
  budgetEquipment,
  cokePrice,
  equipmentPrice,
  buy,
  seed,
  format,
  report,
  threads,
  rules,
  successScale,
  successAdd,
};

enum class QuestionKind {
  kLevel,   // a whole number, an enhancement level
  kCount,   // a whole number of things
  kReal,    // a real number
  kYesNo,   // 0 or 1 in the dialogue and on the page; a switch on the command line
  kSeed,    // the generator's seed, a whole number; left out, the clock's seconds
  kBudget,  // a whole amount the player can spend
  kWord,    // one of a few words
  kPath,    // a file to write
  // Room for the questions to come: a price, a repeatable LEVEL=PRICE, a rules file, a real bonus.
  kPrice,
  kLevelPrice,
  kRulesPath,
  kRealBonus,
};

// How a kind's answer is read.
enum class NumberForm { kNone, kInteger, kReal };
NumberForm numberForm(QuestionKind kind);
// The kind as the page's table names it.
const char* questionKindName(QuestionKind kind);

struct Question {
  QuestionId id;
  const char* name;  // as SimulationParameters calls it
  QuestionKind kind;
  int64_t low;  // a number's range, both ends included; 0, 0 for a word
  int64_t high;
  const char* option;  // as typed after "--"; also the page's field and address parameter
  const char* key;     // in the JSON and CSV reports; null when they do not carry it
  TextId prompt;       // the dialogue's question; `empty` when the dialogue does not ask it
  TextId retry;        // after an answer the dialogue does not take
  TextId accepts;      // what the value may be, in the command line's error lines
  TextId help;         // its lines in --help
  TextId label;        // the page field's label; `empty` when the page has no field for it
  TextId invalid;      // under the page field, while its value is refused
  const char* pageDefault;
  // Where the answer lands in the parameters; null when it is not one of them.
  int32_t SimulationParameters::*integerField;
  double SimulationParameters::*realField;
};

std::span<const Question> questions();
const Question& question(QuestionId id);
// The report's key for the question; null when the report does not carry it.
const char* questionKey(QuestionId id);
// The question whose option (and page field) is `option`; null for none.
const Question* questionByOption(const char* option);

// A level question's range on `machine`: the table's ends moved with the machine's top (the
// start goes to top - 1, the target to top); other questions keep the table's.
void rangeOnMachine(const Question& question, const Machine& machine, int64_t& low, int64_t& high);

// What the question accepts, for its error lines and its page field: the table's words, but a
// level's range written out on a machine other than the built-in one.
std::string acceptsOnMachine(const Question& question, const Machine& machine,
                             TextEncoding encoding);

// Whether a number read for the question is in its range (NaN is not).
bool inQuestionRange(const Question& question, double value);

// The whole text as the question's answer: a whole number or a decimal real by its form
// (number_grammar.h), within its range. false for a question that takes no number.
bool readWholeAnswer(const Question& question, const char* text, double& value);
// The same with a level's range on `machine` (rangeOnMachine).
bool readAnswerOnMachine(const Question& question, const Machine& machine, const char* text,
                         double& value);

}  // namespace enhance
