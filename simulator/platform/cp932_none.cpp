// The web page writes UTF-8 alone: it has no CP932 converter, whose tables (the C library's
// iconv carries every East Asian one) would weigh some 150 KB of its download.
#include <string>

#include "simulator/platform/platform.h"

namespace enhance::platform {

bool cp932FromUtf8(const std::string&, std::string&) {
  return false;
}

}  // namespace enhance::platform
