// toCp932 of cp932.h on POSIX systems, through iconv.
#pragma once

#include <stdexcept>
#include <string>

#include <iconv.h>

namespace enhance::testing {

// One iconv call converts the whole text. A missing converter or any failed conversion throws, and
// the output is trimmed to the bytes written.
inline std::string toCp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  // iconv takes a non-const source pointer, so it works on a copy.
  std::string in = utf8;
  std::string out(in.size() * 2 + 16, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) throw std::runtime_error("text not in CP932: " + utf8);
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace enhance::testing
