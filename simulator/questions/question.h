// The player's questions, one row each. A row is the whole question: what the dialogue asks, the
// option the command line takes with its help and error lines, where the answer lands in the
// answers, the report's key and the page's field all come from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "simulator/questions/answers.h"
#include "simulator/rules/machine.h"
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
  language,
  encoding,
  report,
  threads,
  rules,
  successScale,
  successAdd,
  spentCoke,
  spentEquipment,
  spentAttempts,
  protectFrom,
  protectionPrice,
  log,
};

enum class QuestionKind {
  kLevel,       // a whole number, an enhancement level: its range follows the machine's top
  kCount,       // a whole number of things
  kReal,        // a real number
  kYesNo,       // 0 or 1 in the dialogue and on the page; a switch on the command line
  kSeed,        // the generator's seed, a whole number; left out, the clock's seconds
  kBudget,      // a whole amount the player can spend
  kWord,        // one of a few words
  kPath,        // a file to write
  kPrice,       // a whole price
  kLevelPrice,  // LEVEL=PRICE, repeatable
  kRulesPath,   // a rules file
  kRealBonus,   // a real bonus of an event
  kLogPath,     // a player's log of attempts, to read
};

// How a kind's answer is read.
enum class NumberForm { kNone, kInteger, kReal };
NumberForm numberForm(QuestionKind kind);

// What a number may be: from low to high, both ends taken unless the low one is excluded. A
// level's high end is the built-in machine's; on another machine it moves with the top.
struct Bounds {
  double low;
  double high;
  bool lowExcluded;
};

// Where the page puts a question's field, in the page's order: beside the answer (the few
// questions that move it), or folded under a heading with the others of its kind.
enum class PageGroup {
  kNoField,     // the page has no field for it
  kLead,        // beside the answer, never folded
  kOwned,       // what the player owns: the budgets
  kPrices,      // prices, and pieces for sale
  kMachine,     // the machine: a rules file, an event's bonus
  kSpent,       // what the player spent: how lucky was I, a player's log
  kSimulation,  // the pass: its sets, what it counts, its seed
};

// An answer as a door hands it over: its text, and for a number its value in either form.
struct AnswerValue {
  const char* text;
  int64_t integer;
  double real;
};

// How a question bears on a command line (bits of Question::roles).
enum QuestionRole : unsigned {
  kNeededToSimulate = 1u << 0,
  kNeededForExact = 1u << 1,
  kNotWithExact = 1u << 2,
  kKeepsTheDialogue = 1u << 3,  // given alone (with others of its kind), the dialogue runs
  kRepeatable = 1u << 4,        // may be given more than once
};

struct Question {
  QuestionId id;
  const char* name;       // as the code calls the answer
  const char* option;     // as typed after "--"; also the page's field and address parameter
  const char* valueName;  // its value in the help and usage ("--start S"); null for a switch
  QuestionKind kind;
  Bounds bounds;          // a number's, or a LEVEL=PRICE's price; zeros for a word
  const char* key;        // where the JSON report carries it ("simulation.seed"); null for none
  TextId prompt;          // the dialogue's question; `empty` when the dialogue does not ask it
  TextId retry;           // after an answer the dialogue does not take
  TextId help;            // its prose in --help; the range is written after it
  TextId words;           // what a question of words accepts; `empty` for a number
  TextId label;           // the page field's label; `empty` when the page has no field for it
  const char* pageDefault;
  PageGroup pageGroup;
  TextId pageShort;       // its name in its folded group's summary; `empty` in the lead group
  unsigned roles;
  // Stores the answer, already read by its form and held to its bounds; false when the value is
  // not one the question takes.
  bool (*land)(Answers& answers, const AnswerValue& value);
};

std::span<const Question> questions();
const Question& question(QuestionId id);
// The question whose option (and page field) is `option`; null for none.
const Question* questionByOption(const char* option);
// The last part of the question's key: its name inside the object the report puts it in.
const char* keyLeaf(const Question& question);

// A number question's range on `machine`: a level's high end moved with the machine's top (the
// start goes to top - 1, the target to top); other questions keep the row's.
Bounds boundsOnMachine(const Question& question, const Machine& machine);
bool withinBounds(const Bounds& bounds, double value);  // NaN is not

// What the question accepts, for its error lines, its help and its page field: a number's range
// on `machine` written out, or the row's words.
std::string acceptsOnMachine(const Question& question, const Machine& machine,
                             TextForm form);

// The whole text read as the question's answer on `machine`: a whole number or a decimal real by
// its form (number_grammar.h), within its bounds there. false for a question that takes no
// number.
bool readAnswerOnMachine(const Question& question, const Machine& machine, const char* text,
                         double& value);

// Reads `text` as the question's answer on `machine` and lands it; false when it is not one the
// question takes. A switch lands a yes whatever the text.
bool landAnswer(const Question& question, const Machine& machine, const char* text,
                Answers& answers);

}  // namespace enhance
