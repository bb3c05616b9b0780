// libFuzzer target: the input as a rules file's text. A file that reads must give a valid
// machine within the state cap; one that does not, one line saying why. On a machine read, an event bonus taken from
// the input's first two bytes must leave it valid or be refused naming a level, unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "simulator/rules/event_bonus.h"
#include "simulator/rules/machine_check.h"
#include "simulator/rules/state_cap.h"
#include "simulator/rules_file/bonus_message.h"
#include "simulator/rules_file/rules_file.h"

namespace {

using namespace enhance;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "rules file fuzzer: %s\n", what);
  std::abort();
}

bool isOneLine(const std::string& message) {
  return !message.empty() && message.find('\n') == message.size() - 1;
}

bool sameChances(const Machine& a, const Machine& b) {
  for (int32_t level = 0; level < kMaxMachineLevels; ++level)
    if (a.levels[level].successChance != b.levels[level].successChance) return false;
  return a.top == b.top;
}

void applyBonusFrom(const uint8_t* data, const Machine& read) {
  // Scale over (0, 100], add over [-100, 100).
  const EventBonus bonus = {(data[0] + 1) * 100.0 / 256.0, (data[1] - 128) * 100.0 / 128.0};
  Machine machine = read;
  const BonusResult result = applyEventBonus(machine, bonus);
  if (result.status == BonusStatus::Applied) {
    require(machineIsValid(machine), "a bonus made the machine invalid");
    return;
  }
  require(result.status == BonusStatus::NoChanceLeft, "a bonus in range was refused");
  require(result.level >= 0 && result.level < machine.top, "a refused bonus names no level");
  require(sameChances(machine, read), "a refused bonus changed the machine");
  require(isOneLine(bonusRefusalMessage(result, TextEncoding::Utf8)),
          "a refused bonus is not told in one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NamedMachine read{};
  std::string message;
  const RulesFileStatus status =
      readRulesText(reinterpret_cast<const char*>(data), size, "fuzz.toml", TextEncoding::Utf8,
                    read, message);
  if (status == RulesFileStatus::Read) {
    require(machineIsValid(read.machine), "a file read gave an invalid machine");
    require(findStateCapProblem(read.machine).key == StateCapKey::None,
            "a file read needs more states than the cap");
    // A file that reads names its machine and levels, so it has far more than two bytes.
    require(size >= 2, "a file read was too short to hold a machine");
    applyBonusFrom(data, read.machine);
    return 0;
  }
  require(status == RulesFileStatus::Refused, "text in memory could not be read");
  require(isOneLine(message), "a refusal is not one line");
  require(message.rfind("enhance-sim: fuzz.toml:", 0) == 0,
          "a refusal does not name the file and line");
  return 0;
}
