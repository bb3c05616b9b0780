// The rules file's text through toml++, then the machine's own check. toml++ is used without
// exceptions (TOML_EXCEPTIONS=0, set by the build): toml::parse returns a parse_result, as the
// rest of the program reports failures by value; it builds so under MinGW-w64 and Emscripten.
// Only this file includes toml++, which is slow to compile.
#include <toml++/toml.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "simulator/rules/machine_check.h"
#include "simulator/rules/state_cap.h"
#include "simulator/rules_file/ascii_toml.h"
#include "simulator/rules_file/rules_file.h"
#include "simulator/texts/formatted_text.h"

namespace enhance {
namespace {

constexpr int32_t kMinLevels = kMinMachineTop + 1;

// What the message quotes of the file, or of toml++'s reason (which quotes the file): printable
// ASCII, as the message may go out in CP932, and short enough for one line.
std::string printable(std::string_view bytes, size_t longest = 40) {
  std::string result;
  for (char c : bytes.substr(0, longest)) result += (c >= ' ' && c <= '~') ? c : '?';
  if (bytes.size() > longest) result += "...";
  return result;
}

// The shortest decimal that reads back as `value`.
std::string shortestDecimal(double value) {
  char digits[32];
  if (!std::isfinite(value)) {
    std::snprintf(digits, sizeof digits, "%g", value);
    return digits;
  }
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, value);
    if (std::strtod(digits, nullptr) == value) break;
  }
  return digits;
}

// A value as the message quotes it.
std::string written(const toml::node& node) {
  if (const auto* integer = node.as_integer()) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%" PRId64, integer->get());
    return digits;
  }
  if (const auto* real = node.as_floating_point()) return shortestDecimal(real->get());
  if (const auto* boolean = node.as_boolean()) return boolean->get() ? "true" : "false";
  if (const auto* string = node.as_string()) {
    std::string result = "\"";
    result += printable(string->get());
    return result += '"';
  }
  if (node.is_array()) return "[...]";
  if (node.is_table()) return "{...}";
  return "date/time";
}

int lineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }
int lineOf(const toml::key& key) { return static_cast<int>(key.source().begin.line); }

// One [[level]]'s values, where they were written.
struct LevelNodes {
  const toml::table* table;
  const toml::node* success;
  const toml::node* coke;
  const toml::node* failTo;
  const toml::node* destroy;
  const toml::node* protectedFailTo;  // null where protection is not possible
  const toml::node* successStep;      // the counters: null where not written
  const toml::node* successMax;
  const toml::node* pity;
};

// Builds the refusal message; every check that fails goes through here.
struct Refusal {
  const char* fileName;
  TextForm form;
  std::string& message;

  RulesFileStatus notToml(int line, std::string_view description) {
    message = formattedText(form, TextId::rulesNotToml, fileName, line,
                            printable(description, 160).c_str());
    return RulesFileStatus::Refused;
  }
  RulesFileStatus unknownKey(const toml::key& key) {
    message = formattedText(form, TextId::rulesUnknownKey, fileName, lineOf(key),
                            printable(key.str()).c_str());
    return RulesFileStatus::Refused;
  }
  RulesFileStatus missingKey(int line, const char* key, TextId accepts) {
    message = formattedText(form, TextId::rulesMissingKey, fileName, line, key,
                            text(accepts, form));
    return RulesFileStatus::Refused;
  }
  RulesFileStatus missingLevelKey(const LevelNodes& nodes, int32_t level, const char* key,
                                  const std::string& accepts) {
    message = formattedText(form, TextId::rulesMissingLevelKey, fileName,
                            lineOf(*nodes.table), static_cast<int>(level), key, accepts.c_str());
    return RulesFileStatus::Refused;
  }
  RulesFileStatus badValue(const toml::node& node, const char* key, TextId accepts) {
    message = formattedText(form, TextId::rulesBadValue, fileName, lineOf(node), key,
                            written(node).c_str(), text(accepts, form));
    return RulesFileStatus::Refused;
  }
  RulesFileStatus badLevelValue(const toml::node& node, int32_t level, const char* key,
                                const std::string& accepts) {
    message = formattedText(form, TextId::rulesBadLevelValue, fileName, lineOf(node),
                            static_cast<int>(level), key, written(node).c_str(), accepts.c_str());
    return RulesFileStatus::Refused;
  }
  RulesFileStatus levelCount(int line, size_t count) {
    const char* accepts = text(TextId::acceptsRulesLevels, form);
    message = count > static_cast<size_t>(kMaxMachineLevels)
                  ? formattedText(form, TextId::rulesTooManyLevels, fileName, line, accepts)
                  : formattedText(form, TextId::rulesTooFewLevels, fileName, line,
                                  static_cast<int>(count), accepts);
    return RulesFileStatus::Refused;
  }

  RulesFileStatus badValue(const toml::node& node, const char* key, const std::string& accepts) {
    message = formattedText(form, TextId::rulesBadValue, fileName, lineOf(node), key,
                            written(node).c_str(), accepts.c_str());
    return RulesFileStatus::Refused;
  }

  std::string accepts(TextId id) const { return text(id, form); }
  std::string acceptsDestroyRoom(const LevelRule& rule) const {
    return formattedText(form, TextId::acceptsRulesDestroyRoom,
                         shortestDecimal(1.0 - rule.successChance).c_str());
  }
  std::string acceptsReplacement(int32_t top) const {
    return formattedText(form, TextId::acceptsRulesReplacement, static_cast<int>(top));
  }
  std::string acceptsFailTo(int32_t level) const {
    return formattedText(form, TextId::acceptsRulesFailTo, static_cast<int>(level));
  }
  std::string acceptsMax(const LevelRule& rule) const {
    return formattedText(form, TextId::acceptsRulesMax, shortestDecimal(rule.successChance).c_str(),
                         shortestDecimal(1.0 - rule.destroyChance).c_str());
  }
  std::string acceptsCount(int32_t most) const {
    return formattedText(form, TextId::acceptsRulesCount, static_cast<int>(most));
  }
  std::string acceptsStateCap() const {
    return formattedText(form, TextId::acceptsRulesStateCap, static_cast<int>(kMaxMachineStates));
  }
};

bool isWhole32(const toml::node& node) {
  const auto* integer = node.as_integer();
  return integer && integer->get() >= INT32_MIN && integer->get() <= INT32_MAX;
}

// A number written as a real or an integer.
bool readNumber(const toml::node& node, double& out) {
  if (const auto* real = node.as_floating_point()) out = real->get();
  else if (const auto* integer = node.as_integer()) out = static_cast<double>(integer->get());
  else return false;
  return true;
}

// A level's counters, after its chances: a step without a max rises as far as it can, to
// 1 - destroy (or the success, should that decimal round above it).
RulesFileStatus readCounters(const LevelNodes& nodes, int32_t level, Refusal& refusal,
                             LevelRule& rule) {
  if (nodes.successStep && !readNumber(*nodes.successStep, rule.successStep))
    return refusal.badLevelValue(*nodes.successStep, level, "success_step",
                                 refusal.accepts(TextId::acceptsRulesStep));
  if (nodes.successMax) {
    if (!readNumber(*nodes.successMax, rule.successMax))
      return refusal.badLevelValue(*nodes.successMax, level, "success_max",
                                   refusal.acceptsMax(rule));
  } else if (rule.successStep > 0.0) {
    const double most = 1.0 - rule.destroyChance;
    rule.successMax = most > rule.successChance ? most : rule.successChance;
  }
  if (nodes.pity) {
    if (!isWhole32(*nodes.pity))
      return refusal.badLevelValue(*nodes.pity, level, "pity",
                                   refusal.acceptsCount(kMaxMachineStates));
    rule.pity = static_cast<int32_t>(nodes.pity->as_integer()->get());
  }
  return RulesFileStatus::Read;
}

// Reads one [[level]] into `rule`, refusing a missing or unknown key and a value of the wrong
// kind; the ranges are the machine check's.
RulesFileStatus readLevel(const toml::table& table, int32_t level, Refusal& refusal,
                          LevelNodes& nodes, LevelRule& rule) {
  nodes = {&table, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  for (const auto& [key, node] : table) {
    const std::string_view name = key.str();
    if (name == "success") nodes.success = &node;
    else if (name == "coke") nodes.coke = &node;
    else if (name == "fail_to") nodes.failTo = &node;
    else if (name == "destroy") nodes.destroy = &node;
    else if (name == "protected_fail_to") nodes.protectedFailTo = &node;
    else if (name == "success_step") nodes.successStep = &node;
    else if (name == "success_max") nodes.successMax = &node;
    else if (name == "pity") nodes.pity = &node;
    else return refusal.unknownKey(key);
  }
  const std::string acceptsSuccess = refusal.accepts(TextId::acceptsRulesSuccess);
  const std::string acceptsCoke = refusal.accepts(TextId::acceptsRulesCoke);
  const std::string acceptsFailTo = refusal.acceptsFailTo(level);
  const std::string acceptsDestroy = refusal.accepts(TextId::acceptsRulesDestroy);
  if (!nodes.success) return refusal.missingLevelKey(nodes, level, "success", acceptsSuccess);
  if (!nodes.coke) return refusal.missingLevelKey(nodes, level, "coke", acceptsCoke);
  if (!nodes.failTo) return refusal.missingLevelKey(nodes, level, "fail_to", acceptsFailTo);
  if (!nodes.destroy) return refusal.missingLevelKey(nodes, level, "destroy", acceptsDestroy);

  if (!readNumber(*nodes.success, rule.successChance))
    return refusal.badLevelValue(*nodes.success, level, "success", acceptsSuccess);
  if (!isWhole32(*nodes.coke))
    return refusal.badLevelValue(*nodes.coke, level, "coke", acceptsCoke);
  rule.cokePerAttempt = static_cast<int32_t>(nodes.coke->as_integer()->get());
  if (!isWhole32(*nodes.failTo))
    return refusal.badLevelValue(*nodes.failTo, level, "fail_to", acceptsFailTo);
  rule.levelAfterFailure = static_cast<int32_t>(nodes.failTo->as_integer()->get());
  // true/false: every failure destroys, or none; a number: that chance of each attempt destroys.
  if (const auto* destroy = nodes.destroy->as_boolean())
    rule.failureLosesPiece = destroy->get();
  else if (const auto* real = nodes.destroy->as_floating_point())
    rule.destroyChance = real->get();
  else if (const auto* integer = nodes.destroy->as_integer(); integer && integer->get() == 0)
    rule.destroyChance = 0.0;
  else
    return refusal.badLevelValue(*nodes.destroy, level, "destroy", acceptsDestroy);
  if (nodes.protectedFailTo) {
    if (!isWhole32(*nodes.protectedFailTo))
      return refusal.badLevelValue(*nodes.protectedFailTo, level, "protected_fail_to",
                                   acceptsFailTo);
    rule.protectable = true;
    rule.protectedFailTo = static_cast<int32_t>(nodes.protectedFailTo->as_integer()->get());
  }
  return readCounters(nodes, level, refusal, rule);
}

// [protection]: per = "attempt" (an item for each protected attempt) or "failure".
RulesFileStatus readProtection(const toml::node& node, Refusal& refusal, Machine& machine) {
  const auto* table = node.as_table();
  if (!table) return refusal.badValue(node, "protection", TextId::acceptsRulesProtection);
  for (const auto& [key, value] : *table) {
    if (key.str() != "per") return refusal.unknownKey(key);
    const auto* per = value.as_string();
    if (per && per->get() == "attempt") machine.protectionPerFailure = false;
    else if (per && per->get() == "failure") machine.protectionPerFailure = true;
    else return refusal.badValue(value, "per", TextId::acceptsRulesProtectionPer);
  }
  return RulesFileStatus::Read;
}

// The machine check's verdict, told at the line of the value it is about.
RulesFileStatus refuseProblem(MachineProblem problem, const Machine& machine,
                              const LevelNodes* levels, const toml::node* replacement,
                              const toml::node* chanceTime, Refusal& refusal) {
  const int32_t level = problem.level;
  const LevelNodes& nodes = levels[level];
  const LevelRule& rule = machine.levels[level];
  switch (problem.fault) {
    case MachineFault::SuccessOutOfRange:
      return refusal.badLevelValue(*nodes.success, level, "success",
                                   refusal.accepts(TextId::acceptsRulesSuccess));
    case MachineFault::TopSuccessNotZero:
      return refusal.badLevelValue(*nodes.success, level, "success",
                                   refusal.accepts(TextId::acceptsRulesTopSuccess));
    case MachineFault::CokeOutOfRange:
      return refusal.badLevelValue(*nodes.coke, level, "coke",
                                   refusal.accepts(TextId::acceptsRulesCoke));
    case MachineFault::FailToOutOfRange:
      return refusal.badLevelValue(*nodes.failTo, level, "fail_to", refusal.acceptsFailTo(level));
    case MachineFault::DestroyOutOfRange:
      return refusal.badLevelValue(*nodes.destroy, level, "destroy",
                                   refusal.accepts(TextId::acceptsRulesDestroy));
    case MachineFault::ChancesPassOne:
      // The success's room, else the max's: a max left unwritten always fits.
      if (rule.successChance + rule.destroyChance > 1.0 || !nodes.successMax)
        return refusal.badLevelValue(*nodes.destroy, level, "destroy",
                                     refusal.acceptsDestroyRoom(rule));
      return refusal.badLevelValue(*nodes.successMax, level, "success_max",
                                   refusal.acceptsMax(rule));
    case MachineFault::StepOutOfRange:
      return refusal.badLevelValue(*nodes.successStep, level, "success_step",
                                   refusal.accepts(TextId::acceptsRulesStep));
    case MachineFault::MaxOutOfRange:
      return refusal.badLevelValue(nodes.successMax ? *nodes.successMax : *nodes.success, level,
                                   nodes.successMax ? "success_max" : "success",
                                   refusal.acceptsMax(rule));
    case MachineFault::MaxWithoutStep:
      return refusal.badLevelValue(*nodes.successMax, level, "success_max",
                                   refusal.accepts(TextId::acceptsRulesMaxNeedsStep));
    case MachineFault::PityOutOfRange:
      return refusal.badLevelValue(*nodes.pity, level, "pity",
                                   refusal.acceptsCount(kMaxMachineStates));
    case MachineFault::CounterAtTop:
      return rule.successStep != 0.0
                 ? refusal.badLevelValue(*nodes.successStep, level, "success_step",
                                         refusal.accepts(TextId::acceptsRulesNoCounterAtTop))
                 : refusal.badLevelValue(*nodes.pity, level, "pity",
                                         refusal.accepts(TextId::acceptsRulesNoCounterAtTop));
    case MachineFault::ChanceTimeOutOfRange:
      return chanceTime ? refusal.badValue(*chanceTime, "chance_time_after",
                                           refusal.acceptsCount(machine.top))
                        : RulesFileStatus::Read;
    case MachineFault::ProtectedFailToOutOfRange:
      return refusal.badLevelValue(*nodes.protectedFailTo, level, "protected_fail_to",
                                   refusal.acceptsFailTo(level));
    case MachineFault::ReplacementOutOfRange:
      return replacement ? refusal.badValue(*replacement, "replacement_level",
                                            refusal.acceptsReplacement(machine.top))
                         : RulesFileStatus::Read;
    case MachineFault::TopOutOfRange:       // the count of [[level]] was checked first
    case MachineFault::UnusedLevelNotZero:  // nothing is written above the top
    case MachineFault::None:
      break;
  }
  return RulesFileStatus::Read;
}

}  // namespace

RulesFileStatus readRulesText(const char* text, size_t size, const char* fileName,
                              TextForm form, NamedMachine& out, std::string& message) {
  if (size > kRulesFileCap) {
    message = formattedText(form, TextId::rulesTooLarge, fileName,
                            static_cast<int>(kRulesFileCap >> 20));
    return RulesFileStatus::Refused;
  }
  Refusal refusal{fileName, form, message};
  std::string ascii;
  if (const AsciiTomlRefusal refused = asciiToml(std::string_view(text, size), ascii); refused.line)
    return refusal.notToml(refused.line, refused.why);
  const toml::parse_result parsed = toml::parse(ascii, std::string_view(fileName));
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    return refusal.notToml(static_cast<int>(error.source().begin.line), error.description());
  }
  const toml::table& root = parsed.table();

  const toml::node* nameNode = nullptr;
  const toml::node* levelNode = nullptr;
  const toml::node* replacementNode = nullptr;
  const toml::node* protectionNode = nullptr;
  const toml::node* chanceTimeNode = nullptr;
  for (const auto& [key, node] : root) {
    if (key.str() == "name") nameNode = &node;
    else if (key.str() == "level") levelNode = &node;
    else if (key.str() == "replacement_level") replacementNode = &node;
    else if (key.str() == "protection") protectionNode = &node;
    else if (key.str() == "chance_time_after") chanceTimeNode = &node;
    else return refusal.unknownKey(key);
  }
  // A missing key at the top is told at the file's first line: it belongs nowhere else.
  if (!nameNode) return refusal.missingKey(1, "name", TextId::acceptsRulesName);
  if (!levelNode) return refusal.missingKey(1, "level", TextId::acceptsRulesLevels);
  const auto* name = nameNode->as_string();
  if (!name) return refusal.badValue(*nameNode, "name", TextId::acceptsRulesName);
  const toml::array* levels = levelNode->as_array();
  if (!levels || !levels->is_array_of_tables())
    return refusal.badValue(*levelNode, "level", TextId::acceptsRulesLevels);
  if (levels->size() > static_cast<size_t>(kMaxMachineLevels))
    return refusal.levelCount(lineOf((*levels)[static_cast<size_t>(kMaxMachineLevels)]),
                              levels->size());
  if (levels->size() < static_cast<size_t>(kMinLevels))
    return refusal.levelCount(levels->empty() ? lineOf(*levelNode) : lineOf(levels->back()),
                              levels->size());

  Machine machine{};
  machine.top = static_cast<int32_t>(levels->size()) - 1;
  LevelNodes nodes[kMaxMachineLevels] = {};
  for (int32_t level = 0; level <= machine.top; ++level) {
    const toml::table& table = *(*levels)[static_cast<size_t>(level)].as_table();
    const RulesFileStatus status =
        readLevel(table, level, refusal, nodes[level], machine.levels[level]);
    if (status != RulesFileStatus::Read) return status;
  }
  if (replacementNode) {
    if (!isWhole32(*replacementNode))
      return refusal.badValue(*replacementNode, "replacement_level",
                              refusal.acceptsReplacement(machine.top));
    machine.replacementLevel = static_cast<int32_t>(replacementNode->as_integer()->get());
  }
  if (protectionNode) {
    const RulesFileStatus status = readProtection(*protectionNode, refusal, machine);
    if (status != RulesFileStatus::Read) return status;
  }
  if (chanceTimeNode) {
    if (!isWhole32(*chanceTimeNode))
      return refusal.badValue(*chanceTimeNode, "chance_time_after",
                              refusal.acceptsCount(machine.top));
    machine.chanceTimeAfter = static_cast<int32_t>(chanceTimeNode->as_integer()->get());
  }
  const MachineProblem problem = findMachineProblem(machine);
  if (problem.fault != MachineFault::None)
    return refuseProblem(problem, machine, nodes, replacementNode, chanceTimeNode, refusal);
  // Told at the counter that takes the states past the cap.
  const StateCapProblem cap = findStateCapProblem(machine);
  if (cap.key == StateCapKey::ChanceTime)
    return refusal.badValue(*chanceTimeNode, "chance_time_after", refusal.acceptsStateCap());
  if (cap.key == StateCapKey::Pity)
    return refusal.badLevelValue(*nodes[cap.level].pity, cap.level, "pity",
                                 refusal.acceptsStateCap());
  if (cap.key == StateCapKey::SuccessStep)
    return refusal.badLevelValue(*nodes[cap.level].successStep, cap.level, "success_step",
                                 refusal.acceptsStateCap());

  out.name = std::string(name->get());
  out.machine = machine;
  return RulesFileStatus::Read;
}

}  // namespace enhance
