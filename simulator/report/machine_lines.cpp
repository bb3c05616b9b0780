#include "simulator/report/machine_lines.h"

namespace enhance {

std::string machineNameUtf8(const MachineInUse& m) {
  return m.fromFile ? m.name : std::string(text(TextId::designMachineName, TextEncoding::Utf8));
}

std::string machineNameIn(const MachineInUse& m, TextEncoding encoding) {
  if (!m.fromFile) return text(TextId::designMachineName, encoding);
  if (encoding == TextEncoding::Utf8) return m.name;
  std::string shown;
  for (const char c : m.name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // one '?' a character, not a byte
    shown += (c >= ' ' && c <= '~') ? c : '?';
  }
  return shown;
}

void printMachineLines(TextOutput& out, const MachineInUse& m) {
  if (isPlainBuiltIn(m)) return;
  out.print(TextId::machineLine, machineNameIn(m, out.encoding).c_str(), m.machine.top);
  if (hasBonus(m)) out.print(TextId::machineBonusLine, m.bonus.scale, m.bonus.add);
}

}  // namespace enhance
