#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "simulator/questions/level_price.h"
#include "simulator/questions/question.h"
#include "simulator/rules/event_bonus.h"

namespace enhance {
namespace {

constexpr double kMaxCokeBudget = 1e12;
constexpr double kMaxEquipmentBudget = 1e9;
constexpr double kMaxPrice = 1e12;
constexpr double kMaxSpentAttempts = 1e12;
constexpr double kMaxSpentCoke = 1e12;
constexpr double kMaxSpentEquipment = 1e9;
// More threads than this gain nothing on any machine a player has, and each holds a few chunks of
// sets in memory.
constexpr int kMaxThreads = 256;
constexpr TextId kNone = TextId::empty;

using A = Answers;
using V = AnswerValue;

constexpr int32_t whole(const V& v) {
  return static_cast<int32_t>(v.integer);
}

// A piece for sale, LEVEL=PRICE: each level once. Whether it fits the target waits for the end,
// when the target is known (buysFitTheTarget).
bool landBuy(A& a, const V& v) {
  int32_t level = 0;
  int64_t price = 0;
  if (!readLevelPrice(v.text, level, price)) return false;
  const auto at = static_cast<size_t>(level);
  if (a.buyText[at]) return false;
  a.buyText[at] = v.text;
  a.prices.given = true;
  a.prices.prices.pieceAt[at] = price;
  return true;
}

// A word of the row's own list, stored as its value.
template <typename Value, size_t n>
bool landWord(const char* text, const std::pair<const char*, Value> (&words)[n], Value& value) {
  for (const auto& [word, meant] : words) {
    if (std::strcmp(text, word) != 0) continue;
    value = meant;
    return true;
  }
  return false;
}

bool landFormat(A& a, const V& v) {
  static constexpr std::pair<const char*, OutputFormat> kFormats[] = {
      {"text", OutputFormat::kText}, {"json", OutputFormat::kJson}, {"csv", OutputFormat::kCsv}};
  return landWord(v.text, kFormats, a.format);
}

bool landLanguage(A& a, const V& v) {
  static constexpr std::pair<const char*, Language> kLanguages[] = {
      {"ja", Language::Japanese}, {"en", Language::English}};
  return landWord(v.text, kLanguages, a.language);
}

bool landEncoding(A& a, const V& v) {
  static constexpr std::pair<const char*, TextEncoding> kEncodings[] = {
      {"cp932", TextEncoding::Cp932}, {"utf-8", TextEncoding::Utf8}};
  return a.encodingGiven = landWord(v.text, kEncodings, a.encoding);
}

constexpr Question kQuestions[] = {
    {.id = QuestionId::initialLevel,
     .name = "initialLevel",
     .option = "start",
     .valueName = "S",
     .kind = QuestionKind::kLevel,
     .bounds = {kMinInitialLevel, kMaxInitialLevel, false},
     .key = "start",
     .prompt = TextId::askInitialLevel,
     .retry = TextId::retryInitialLevel,
     .help = TextId::helpStart,
     .words = kNone,
     .label = TextId::labelStart,
     .pageDefault = "0",
     .pageGroup = PageGroup::kLead,
     .pageShort = kNone,
     .roles = kNeededToSimulate | kNeededForExact,
     .land = [](A& a, const V& v) { return a.parameters.initialLevel = whole(v), true; }},
    {.id = QuestionId::targetLevel,
     .name = "targetLevel",
     .option = "target",
     .valueName = "T",
     .kind = QuestionKind::kLevel,
     .bounds = {kMinTargetLevel, kMaxTargetLevel, false},
     .key = "target",
     .prompt = TextId::askTargetLevel,
     .retry = TextId::retryTargetLevel,
     .help = TextId::helpTarget,
     .words = kNone,
     .label = TextId::labelTarget,
     .pageDefault = "12",
     .pageGroup = PageGroup::kLead,
     .pageShort = kNone,
     .roles = kNeededToSimulate | kNeededForExact,
     .land = [](A& a, const V& v) { return a.parameters.targetLevel = whole(v), true; }},
    {.id = QuestionId::attemptsPerSet,
     .name = "attemptsPerSet",
     .option = "attempts",
     .valueName = "N",
     .kind = QuestionKind::kCount,
     .bounds = {kMinAttemptsPerSet, kMaxAttemptsPerSet, false},
     .key = "attempts",
     .prompt = TextId::askAttempts,
     .retry = TextId::retryAttempts,
     .help = TextId::helpAttempts,
     .words = kNone,
     .label = TextId::labelAttempts,
     .pageDefault = "1000",
     .pageGroup = PageGroup::kLead,
     .pageShort = kNone,
     .roles = kNeededToSimulate | kNeededForExact,
     .land = [](A& a, const V& v) { return a.parameters.attemptsPerSet = whole(v), true; }},
    // Any real in range: the rate divides by it as the dialogue's does.
    {.id = QuestionId::repetitions,
     .name = "repetitions",
     .option = "sets",
     .valueName = "R",
     .kind = QuestionKind::kReal,
     .bounds = {kMinRepetitions, kMaxRepetitions, false},
     .key = "simulation.sets",
     .prompt = TextId::askRepetitions,
     .retry = TextId::retryRepetitions,
     .help = TextId::helpSets,
     .words = kNone,
     .label = TextId::labelSets,
     .pageDefault = "2000",
     .pageGroup = PageGroup::kSimulation,
     .pageShort = TextId::shortSets,
     .roles = kNeededToSimulate | kNotWithExact,
     .land = [](A& a, const V& v) { return a.parameters.repetitions = v.real, true; }},
    {.id = QuestionId::countCoke,
     .name = "countCoke",
     .option = "coke",
     .valueName = nullptr,
     .kind = QuestionKind::kYesNo,
     .bounds = {0, 1, false},
     .key = nullptr,
     .prompt = TextId::askCountCoke,
     .retry = TextId::retryCountCoke,
     .help = TextId::helpCoke,
     .words = TextId::acceptsYesNo,
     .label = TextId::labelCoke,
     .pageDefault = "1",
     .pageGroup = PageGroup::kSimulation,
     .pageShort = TextId::shortCoke,
     .roles = kNotWithExact,
     .land = [](A& a, const V& v) { return a.parameters.countCoke = whole(v), true; }},
    {.id = QuestionId::countEquipment,
     .name = "countEquipment",
     .option = "equipment",
     .valueName = nullptr,
     .kind = QuestionKind::kYesNo,
     .bounds = {0, 1, false},
     .key = nullptr,
     .prompt = TextId::askCountEquipment,
     .retry = TextId::retryCountEquipment,
     .help = TextId::helpEquipment,
     .words = TextId::acceptsYesNo,
     .label = TextId::labelEquipment,
     .pageDefault = "1",
     .pageGroup = PageGroup::kSimulation,
     .pageShort = TextId::shortEquipment,
     .roles = kNotWithExact,
     .land = [](A& a, const V& v) { return a.parameters.countEquipment = whole(v), true; }},
    {.id = QuestionId::budgetCoke,
     .name = "budgetCoke",
     .option = "budget-coke",
     .valueName = "C",
     .kind = QuestionKind::kBudget,
     .bounds = {0, kMaxCokeBudget, false},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpBudgetCoke,
     .words = kNone,
     .label = TextId::labelBudgetCoke,
     .pageDefault = "",
     .pageGroup = PageGroup::kOwned,
     .pageShort = TextId::shortBudgetCoke,
     .roles = 0,
     .land = [](A& a, const V& v) { return a.coke = {true, v.integer}, true; }},
    {.id = QuestionId::budgetEquipment,
     .name = "budgetEquipment",
     .option = "budget-equipment",
     .valueName = "E",
     .kind = QuestionKind::kBudget,
     .bounds = {1, kMaxEquipmentBudget, false},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpBudgetEquipment,
     .words = kNone,
     .label = TextId::labelBudgetEquipment,
     .pageDefault = "",
     .pageGroup = PageGroup::kOwned,
     .pageShort = TextId::shortBudgetEquipment,
     .roles = 0,
     .land = [](A& a, const V& v) { return a.equipment = {true, v.integer}, true; }},
    {.id = QuestionId::cokePrice,
     .name = "cokePrice",
     .option = "coke-price",
     .valueName = "P",
     .kind = QuestionKind::kPrice,
     .bounds = {0, kMaxPrice, false},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpCokePrice,
     .words = kNone,
     .label = TextId::labelCokePrice,
     .pageDefault = "",
     .pageGroup = PageGroup::kPrices,
     .pageShort = TextId::shortCokePrice,
     .roles = 0,
     .land =
         [](A& a, const V& v) {
           a.prices.given = a.cokePriceGiven = true;
           a.prices.prices.coke = v.integer;
           return true;
         }},
    {.id = QuestionId::equipmentPrice,
     .name = "equipmentPrice",
     .option = "equipment-price",
     .valueName = "Q",
     .kind = QuestionKind::kPrice,
     .bounds = {0, kMaxPrice, false},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpEquipmentPrice,
     .words = kNone,
     .label = TextId::labelEquipmentPrice,
     .pageDefault = "",
     .pageGroup = PageGroup::kPrices,
     .pageShort = TextId::shortEquipmentPrice,
     .roles = 0,
     .land =
         [](A& a, const V& v) {
           a.prices.given = a.equipmentPriceGiven = true;
           a.prices.prices.piece = v.integer;
           return true;
         }},
    // The bounds are the price's; the level's, below the target, is held once every answer is in.
    {.id = QuestionId::buy,
     .name = "buy",
     .option = "buy",
     .valueName = "LEVEL=PRICE",
     .kind = QuestionKind::kLevelPrice,
     .bounds = {0, kMaxPrice, false},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpBuy,
     .words = TextId::acceptsBuy,
     .label = TextId::labelBuy,
     .pageDefault = "",
     .pageGroup = PageGroup::kPrices,
     .pageShort = TextId::shortBuy,
     .roles = kRepeatable,
     .land = landBuy},
    {.id = QuestionId::seed,
     .name = "seed",
     .option = "seed",
     .valueName = "SEED",
     .kind = QuestionKind::kSeed,
     .bounds = {0, UINT32_MAX, false},
     .key = "simulation.seed",
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpSeed,
     .words = kNone,
     .label = TextId::labelSeed,
     .pageDefault = "",
     .pageGroup = PageGroup::kSimulation,
     .pageShort = TextId::shortSeed,
     .roles = kNotWithExact,
     .land =
         [](A& a, const V& v) {
           a.seed = static_cast<uint32_t>(v.integer);
           return a.seedGiven = true;
         }},
    {.id = QuestionId::format,
     .name = "format",
     .option = "format",
     .valueName = "F",
     .kind = QuestionKind::kWord,
     .bounds = {},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpFormat,
     .words = TextId::acceptsFormat,
     .label = kNone,
     .pageDefault = nullptr,
     .pageGroup = PageGroup::kNoField,
     .pageShort = kNone,
     .roles = 0,
     .land = landFormat},
    // How the texts are written: given alone, the dialogue runs in them.
    {.id = QuestionId::language,
     .name = "language",
     .option = "lang",
     .valueName = "LANG",
     .kind = QuestionKind::kWord,
     .bounds = {},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpLang,
     .words = TextId::acceptsLang,
     .label = kNone,
     .pageDefault = nullptr,
     .pageGroup = PageGroup::kNoField,
     .pageShort = kNone,
     .roles = kKeepsTheDialogue,
     .land = landLanguage},
    {.id = QuestionId::encoding,
     .name = "encoding",
     .option = "encoding",
     .valueName = "ENC",
     .kind = QuestionKind::kWord,
     .bounds = {},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpEncoding,
     .words = TextId::acceptsEncoding,
     .label = kNone,
     .pageDefault = nullptr,
     .pageGroup = PageGroup::kNoField,
     .pageShort = kNone,
     .roles = kKeepsTheDialogue,
     .land = landEncoding},
    {.id = QuestionId::report,
     .name = "report",
     .option = "report",
     .valueName = "FILE",
     .kind = QuestionKind::kPath,
     .bounds = {},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpReport,
     .words = TextId::acceptsReport,
     .label = kNone,
     .pageDefault = nullptr,
     .pageGroup = PageGroup::kNoField,
     .pageShort = kNone,
     .roles = 0,
     .land = [](A& a, const V& v) { return a.report = v.text, *v.text != '\0'; }},
    {.id = QuestionId::threads,
     .name = "threads",
     .option = "threads",
     .valueName = "N",
     .kind = QuestionKind::kCount,
     .bounds = {1, kMaxThreads, false},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpThreads,
     .words = kNone,
     .label = kNone,
     .pageDefault = nullptr,
     .pageGroup = PageGroup::kNoField,
     .pageShort = kNone,
     .roles = kKeepsTheDialogue,
     .land = [](A& a, const V& v) { return a.threads = whole(v), true; }},
    // The reports carry the file's machine itself, under "machine".
    {.id = QuestionId::rules,
     .name = "rules",
     .option = "rules",
     .valueName = "FILE",
     .kind = QuestionKind::kRulesPath,
     .bounds = {},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpRules,
     .words = TextId::acceptsRules,
     .label = TextId::labelRules,
     .pageDefault = "",
     .pageGroup = PageGroup::kMachine,
     .pageShort = TextId::shortRules,
     .roles = kKeepsTheDialogue,
     .land = [](A& a, const V& v) { return a.rules = v.text, *v.text != '\0'; }},
    {.id = QuestionId::successScale,
     .name = "successScale",
     .option = "success-scale",
     .valueName = "X",
     .kind = QuestionKind::kRealBonus,
     .bounds = {kMinBonusScale, kMaxBonusScale, true},
     .key = "machine.success_scale",
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpSuccessScale,
     .words = kNone,
     .label = TextId::labelSuccessScale,
     .pageDefault = "",
     .pageGroup = PageGroup::kMachine,
     .pageShort = TextId::shortSuccessScale,
     .roles = kKeepsTheDialogue,
     .land = [](A& a, const V& v) { return a.bonus.scale = v.real, true; }},
    {.id = QuestionId::successAdd,
     .name = "successAdd",
     .option = "success-add",
     .valueName = "P",
     .kind = QuestionKind::kRealBonus,
     .bounds = {kMinBonusAdd, kMaxBonusAdd, false},
     .key = "machine.success_add",
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpSuccessAdd,
     .words = kNone,
     .label = TextId::labelSuccessAdd,
     .pageDefault = "",
     .pageGroup = PageGroup::kMachine,
     .pageShort = TextId::shortSuccessAdd,
     .roles = kKeepsTheDialogue,
     .land = [](A& a, const V& v) { return a.bonus.add = v.real, true; }},
    {.id = QuestionId::spentCoke,
     .name = "spentCoke",
     .option = "spent-coke",
     .valueName = "C",
     .kind = QuestionKind::kBudget,
     .bounds = {0, kMaxSpentCoke, false},
     .key = "exact.luck.coke.spent",
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpSpentCoke,
     .words = kNone,
     .label = TextId::labelSpentCoke,
     .pageDefault = "",
     .pageGroup = PageGroup::kSpent,
     .pageShort = TextId::shortSpentCoke,
     .roles = 0,
     .land = [](A& a, const V& v) { return a.spent.coke = {true, v.integer}, true; }},
    // Pieces used, the first included, as the equipment is counted everywhere.
    {.id = QuestionId::spentEquipment,
     .name = "spentEquipment",
     .option = "spent-equipment",
     .valueName = "E",
     .kind = QuestionKind::kBudget,
     .bounds = {1, kMaxSpentEquipment, false},
     .key = "exact.luck.equipment.spent",
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpSpentEquipment,
     .words = kNone,
     .label = TextId::labelSpentEquipment,
     .pageDefault = "",
     .pageGroup = PageGroup::kSpent,
     .pageShort = TextId::shortSpentEquipment,
     .roles = 0,
     .land = [](A& a, const V& v) { return a.spent.equipment = {true, v.integer}, true; }},
    {.id = QuestionId::spentAttempts,
     .name = "spentAttempts",
     .option = "spent-attempts",
     .valueName = "A",
     .kind = QuestionKind::kCount,
     .bounds = {1, kMaxSpentAttempts, false},
     .key = "exact.luck.attempts.spent",
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpSpentAttempts,
     .words = kNone,
     .label = TextId::labelSpentAttempts,
     .pageDefault = "",
     .pageGroup = PageGroup::kSpent,
     .pageShort = TextId::shortSpentAttempts,
     .roles = 0,
     .land = [](A& a, const V& v) { return a.spent.attempts = {true, v.integer}, true; }},
    // Protection on a machine that has it (a rules file's protected_fail_to).
    {.id = QuestionId::protectFrom,
     .name = "protectFrom",
     .option = "protect-from",
     .valueName = "L",
     .kind = QuestionKind::kLevel,
     .bounds = {0, kTopLevel, false},
     .key = "machine.protect_from",
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpProtectFrom,
     .words = kNone,
     .label = TextId::labelProtectFrom,
     .pageDefault = "",
     .pageGroup = PageGroup::kMachine,
     .pageShort = TextId::shortProtectFrom,
     .roles = 0,
     .land = [](A& a, const V& v) { return a.protectFrom = whole(v), true; }},
    {.id = QuestionId::protectionPrice,
     .name = "protectionPrice",
     .option = "protection-price",
     .valueName = "R",
     .kind = QuestionKind::kPrice,
     .bounds = {0, kMaxPrice, false},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpProtectionPrice,
     .words = kNone,
     .label = TextId::labelProtectionPrice,
     .pageDefault = "",
     .pageGroup = PageGroup::kPrices,
     .pageShort = TextId::shortProtectionPrice,
     .roles = 0,
     .land =
         [](A& a, const V& v) {
           a.prices.given = true;
           a.prices.prices.protection = v.integer;
           return true;
         }},
    // The report carries the log's figures, not its name. On the page a log is chosen or pasted
    // and stays out of the address.
    {.id = QuestionId::log,
     .name = "log",
     .option = "log",
     .valueName = "FILE",
     .kind = QuestionKind::kLogPath,
     .bounds = {},
     .key = nullptr,
     .prompt = kNone,
     .retry = kNone,
     .help = TextId::helpLog,
     .words = TextId::acceptsLog,
     .label = TextId::labelLog,
     .pageDefault = "",
     .pageGroup = PageGroup::kSpent,
     .pageShort = TextId::shortLog,
     .roles = 0,
     .land = [](A& a, const V& v) { return a.log = v.text, *v.text != '\0'; }},
};

constexpr bool rowsInIdOrder() {
  for (size_t i = 0; i < std::size(kQuestions); ++i)
    if (static_cast<size_t>(kQuestions[i].id) != i) return false;
  return true;
}
static_assert(rowsInIdOrder(), "question() finds a row by its id");

}  // namespace

std::span<const Question> questions() {
  return kQuestions;
}

const Question& question(QuestionId id) {
  return kQuestions[static_cast<size_t>(id)];
}

const Question* questionByOption(const char* option) {
  for (const Question& q : kQuestions)
    if (std::strcmp(q.option, option) == 0) return &q;
  return nullptr;
}

}  // namespace enhance
