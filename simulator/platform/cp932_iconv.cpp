// UTF-8 to CP932 by the C library's iconv, on POSIX systems.
#include <iconv.h>

#include <string>

#include "simulator/platform/platform.h"

namespace enhance::platform {

bool cp932FromUtf8(const std::string& utf8, std::string& cp932) {
  const iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input = utf8;
  // A CP932 character takes at most two bytes, never more than its UTF-8 form.
  std::string output(2 * input.size() + 1, '\0');
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  const bool whole = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
                     inLeft == 0;
  iconv_close(converter);
  if (!whole) return false;
  output.resize(output.size() - outLeft);
  cp932 = output;
  return true;
}

}  // namespace enhance::platform
