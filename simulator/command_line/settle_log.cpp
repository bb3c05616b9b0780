#include "simulator/command_line/settle_log.h"

#include <string>

#include "simulator/log_file/player_log.h"

namespace enhance {

bool settleLog(CommandLineRequest& r, TextOutput& err) {
  if (!r.answers.log) return true;
  std::string message;
  if (readLogFile(r.answers.log, r.machine.machine, err.form, r.answers.logCounts, message) ==
      LogStatus::Read)
    return true;
  err.put(message.c_str());
  return false;
}

}  // namespace enhance
