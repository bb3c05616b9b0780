// What a command line asks for, once its options are read.
#pragma once

#include <cstdint>

#include "simulator/command_line/command_line_report.h"
#include "simulator/rules/event_bonus.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

enum class CommandLineAction { kSimulate, kExact, kDialogue, kHelp, kVersion };

struct CommandLineRequest {
  CommandLineAction action;
  SimulationParameters parameters;
  bool seedGiven;
  uint32_t seed;
  OutputFormat format;
  int threads;         // 0: as many as the pass gains from
  const char* report;  // the HTML page's path; null for none
  Budget coke;         // the budgets the player asks the chance for
  Budget equipment;
  bool cokePriceGiven, equipmentPriceGiven;
  PricesAsked prices;  // the prices named, and the pieces for sale
  // Each --buy as typed, by its level (null where none): checked against the target at the end.
  const char* buyText[kMaxMachineLevels];
  const char* rules;  // the rules file's path; null for the built-in machine
  EventBonus bonus;   // as given; kNoBonus when none is
  // machine in use: the built-in machine or the rules file's, with the bonus applied; settled
  // once the command line is read, before anything runs. The passes and the exact figures are
  // to run on it.
  MachineInUse machine;
};

}  // namespace enhance
