// Putting a replacement in place, or throwing it away: the same on every system but for the move.
#include <cerrno>
#include <cstdio>

#include "simulator/platform/platform.h"

namespace enhance::platform {

bool commitReplacement(Replacement& replacement, const char* path) {
  errno = 0;
  const bool closed = std::fclose(replacement.file) == 0;
  replacement.file = nullptr;
  if (replacement.temporaryPath.empty()) return closed;
  if (closed && moveOver(replacement.temporaryPath.c_str(), path)) return true;
  const int error = errno != 0 ? errno : EIO;
  std::remove(replacement.temporaryPath.c_str());
  errno = error;
  return false;
}

void abandonReplacement(Replacement& replacement) {
  const int error = errno;
  if (replacement.file) std::fclose(replacement.file);
  replacement.file = nullptr;
  if (!replacement.temporaryPath.empty()) std::remove(replacement.temporaryPath.c_str());
  errno = error;
}

}  // namespace enhance::platform
