#include "simulator/command_line/option_table.h"

#include <cstring>

#include "simulator/engine/threaded_pass.h"

namespace enhance {
namespace {

// The order is the help's.
const OptionRow kOptions[] = {
    {"start", OptionValue::kInteger, kMinInitialLevel, kMaxInitialLevel, TextId::acceptsStart,
     TextId::helpStart,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.parameters.initialLevel = static_cast<int32_t>(a.integer);
       return true;
     },
     kNeededToSimulate | kNeededForExact},
    {"target", OptionValue::kInteger, kMinTargetLevel, kMaxTargetLevel, TextId::acceptsTarget,
     TextId::helpTarget,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.parameters.targetLevel = static_cast<int32_t>(a.integer);
       return true;
     },
     kNeededToSimulate | kNeededForExact},
    {"attempts", OptionValue::kInteger, kMinAttemptsPerSet, kMaxAttemptsPerSet,
     TextId::acceptsAttempts, TextId::helpAttempts,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.parameters.attemptsPerSet = static_cast<int32_t>(a.integer);
       return true;
     },
     kNeededToSimulate | kNeededForExact},
    {"sets", OptionValue::kReal, static_cast<int64_t>(kMinRepetitions),
     static_cast<int64_t>(kMaxRepetitions), TextId::acceptsSets, TextId::helpSets,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.parameters.repetitions = a.real;
       return true;
     },
     kNeededToSimulate | kNotWithExact},
    {"coke", OptionValue::kNone, 0, 0, TextId::empty, TextId::helpCoke,
     [](CommandLineRequest& r, const OptionArgument&) {
       r.parameters.countCoke = 1;
       return true;
     },
     kNotWithExact},
    {"equipment", OptionValue::kNone, 0, 0, TextId::empty, TextId::helpEquipment,
     [](CommandLineRequest& r, const OptionArgument&) {
       r.parameters.countEquipment = 1;
       return true;
     },
     kNotWithExact},
    {"budget-coke", OptionValue::kInteger, 0, kMaxCokeBudget, TextId::acceptsBudgetCoke,
     TextId::helpBudgetCoke,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.coke = {true, a.integer};
       return true;
     },
     0},
    {"budget-equipment", OptionValue::kInteger, 1, kMaxEquipmentBudget,
     TextId::acceptsBudgetEquipment, TextId::helpBudgetEquipment,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.equipment = {true, a.integer};
       return true;
     },
     0},
    {"seed", OptionValue::kInteger, 0, UINT32_MAX, TextId::acceptsSeed, TextId::helpSeed,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.seed = static_cast<uint32_t>(a.integer);
       r.seedGiven = true;
       return true;
     },
     kNotWithExact},
    {"format", OptionValue::kWord, 0, 0, TextId::acceptsFormat, TextId::helpFormat,
     [](CommandLineRequest& r, const OptionArgument& a) {
       static const struct {
         const char* name;
         OutputFormat format;
       } kFormats[] = {{"text", OutputFormat::kText},
                       {"json", OutputFormat::kJson},
                       {"csv", OutputFormat::kCsv}};
       for (const auto& f : kFormats) {
         if (std::strcmp(a.text, f.name) != 0) continue;
         r.format = f.format;
         return true;
       }
       return false;
     },
     0},
    {"report", OptionValue::kWord, 0, 0, TextId::acceptsReport, TextId::helpReport,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.report = a.text;
       return *a.text != '\0';
     },
     0},
    {"threads", OptionValue::kInteger, 1, kMaxThreads, TextId::acceptsThreads, TextId::helpThreads,
     [](CommandLineRequest& r, const OptionArgument& a) {
       r.threads = static_cast<int>(a.integer);
       return true;
     },
     kKeepsTheDialogue},
    {"exact", OptionValue::kNone, 0, 0, TextId::empty, TextId::empty,
     [](CommandLineRequest& r, const OptionArgument&) {
       r.action = CommandLineAction::kExact;
       return true;
     },
     0},
    {"help", OptionValue::kNone, 0, 0, TextId::empty, TextId::empty,
     [](CommandLineRequest& r, const OptionArgument&) {
       r.action = CommandLineAction::kHelp;
       return true;
     },
     kAnswersAtOnce},
    {"version", OptionValue::kNone, 0, 0, TextId::empty, TextId::empty,
     [](CommandLineRequest& r, const OptionArgument&) {
       r.action = CommandLineAction::kVersion;
       return true;
     },
     kAnswersAtOnce},
};

}  // namespace

std::span<const OptionRow> commandLineOptions() {
  return kOptions;
}

}  // namespace enhance
