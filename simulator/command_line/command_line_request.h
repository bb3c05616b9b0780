// What a command line asks for, once its options are read.
#pragma once

#include "simulator/questions/answers.h"
#include "simulator/rules/machine_in_use.h"

namespace enhance {

enum class CommandLineAction { kSimulate, kExact, kDialogue, kHelp, kVersion };

struct CommandLineRequest {
  CommandLineAction action;
  Answers answers;
  // The built-in machine or the rules file's, with the bonus applied; settled once the command
  // line is read, before anything runs. The passes and the exact figures run on it.
  MachineInUse machine;
};

}  // namespace enhance
