#include "simulator/report/machine_lines.h"

#include "simulator/platform/platform.h"

namespace enhance {

std::string machineNameUtf8(const MachineInUse& m) {
  return m.fromFile ? m.name : std::string(text(TextId::designMachineName, TextEncoding::Utf8));
}

std::string machineNameIn(const MachineInUse& m, TextForm form) {
  if (!m.fromFile) return text(TextId::designMachineName, form);
  if (form.encoding == TextEncoding::Utf8) return m.name;
  std::string shown;
  if (platform::cp932FromUtf8(m.name, shown)) return shown;
  // A name the system cannot convert: what is plain ASCII, and '?' for each other character.
  for (const char c : m.name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // one '?' a character, not a byte
    shown += (c >= ' ' && c <= '~') ? c : '?';
  }
  return shown;
}

void printMachineLines(TextOutput& out, const MachineInUse& m) {
  if (isPlainBuiltIn(m)) return;
  out.print(TextId::machineLine, machineNameIn(m, out.form).c_str(), m.machine.top);
  if (hasBonus(m)) out.print(TextId::machineBonusLine, m.bonus.scale, m.bonus.add);
}

}  // namespace enhance
