#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "simulator/command_line/command_line.h"
#include "simulator/console/console_environment.h"
#include "simulator/console/dialogue.h"
#include "simulator/console/terminal.h"
#include "simulator/engine/form_calibration.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/platform/platform.h"

namespace {

// ENHANCE_SIM_PATH names a trial loop form, to run the forms of a CPU whose best it is (for a
// comparison, or to rule a form out); the default is the fastest measured on this CPU. A value
// naming no form is warned about, and the fastest forms run.
bool applyFormsFromEnvironment() {
  using namespace enhance;
  const char* value = std::getenv("ENHANCE_SIM_PATH");
  if (value == nullptr || *value == '\0') return false;
  std::string accepted;
  for (TrialLoopForm path : kAllTrialLoopForms) {
    if (std::strcmp(value, formName(path)) == 0) {
      forceFormsOfACpuWith(path);
      return true;
    }
    accepted += accepted.empty() ? "" : ", ";
    accepted += formName(path);
  }
  std::fprintf(stderr,
               "enhance-sim: ignoring ENHANCE_SIM_PATH=%s (accepted: %s); running the fastest "
               "forms\n",
               value, accepted.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace enhance;
  platform::prepareStandardStreams();
  const bool formForced = applyFormsFromEnvironment();
  if (!formForced) chooseFormByMeasurement();
  // Progress goes to standard error, and only to a terminal: output piped or written to a
  // file is exactly the dialogue.
  const bool withArguments = argc > 1;
  ProgressDisplay progress{stderr, encodingFor(stderr, withArguments), terminalTakesEscapes()};
  ConsoleEnvironment environment(isTerminal(stderr) ? &progress : nullptr);
  ClockSeeds seeds;
  const TextOutput out{stdout, encodingFor(stdout, withArguments)};
  const TextOutput err{stderr, encodingFor(stderr, withArguments)};
  if (withArguments)
    return runCommandLine(argc, argv, {stdin, out, err, environment, seeds, formForced, &progress});
  return runDialogue({stdin, out, err, environment, seeds});
}
