// The file's bytes, then the text reader.
#include "simulator/rules_file/rules_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "simulator/rules_file/formatted_text.h"

namespace enhance {

RulesFileStatus readRulesFile(const char* path, TextEncoding encoding, NamedMachine& out,
                              std::string& message) {
  // fopen takes a directory on POSIX and only fails at the first read, with a reason that does
  // not tell the player what went wrong. Windows's stat refuses a directory named with a
  // trailing separator: asked without it.
  std::string bare = path;
  while (bare.size() > 1 && (bare.back() == '/' || bare.back() == '\\')) bare.pop_back();
  struct stat status;
  if (stat(bare.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    message = formattedText(encoding, TextId::rulesIsDirectory, path);
    return RulesFileStatus::CannotRead;
  }
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    message = formattedText(encoding, TextId::rulesCannotRead, path, std::strerror(errno));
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
    message = formattedText(encoding, TextId::rulesCannotRead, path, std::strerror(error));
    return RulesFileStatus::CannotRead;
  }
  return readRulesText(bytes.data(), bytes.size(), path, encoding, out, message);
}

}  // namespace enhance
