// What a path names, the same on every system: stat is in both C libraries.
#include <sys/stat.h>

#include <string>

#include "simulator/platform/platform.h"

namespace enhance::platform {

bool isDirectory(const char* path) {
  // Windows's stat refuses a directory named with a trailing separator: asked without it.
  std::string bare = path;
  while (bare.size() > 1 && (bare.back() == '/' || bare.back() == '\\')) bare.pop_back();
  struct stat status;
  return stat(bare.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace enhance::platform
