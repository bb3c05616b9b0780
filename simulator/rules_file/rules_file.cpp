// The file's bytes, then the text reader.
#include "simulator/rules_file/rules_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "simulator/platform/platform.h"
#include "simulator/texts/formatted_text.h"

namespace enhance {

RulesFileStatus readRulesFile(const char* path, TextForm form, NamedMachine& out,
                              std::string& message) {
  if (platform::isDirectory(path)) {
    message = formattedText(form, TextId::rulesIsDirectory, path);
    return RulesFileStatus::CannotRead;
  }
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    message = formattedText(form, TextId::rulesCannotRead, path, std::strerror(errno));
    return RulesFileStatus::CannotRead;
  }
  // One byte past the cap tells a file that is too large: /dev/zero and an endless pipe stop
  // there too.
  std::string bytes;
  char buffer[4096];
  size_t got;
  while (bytes.size() <= kRulesFileCap &&
         (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, got);
  const int error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(file);
  if (error != 0) {
    message = formattedText(form, TextId::rulesCannotRead, path, std::strerror(error));
    return RulesFileStatus::CannotRead;
  }
  return readRulesText(bytes.data(), bytes.size(), path, form, out, message);
}

}  // namespace enhance
