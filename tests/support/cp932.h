// Expected transcripts are written readable in the tests and compared as CP932 bytes.
#pragma once

#include <stdexcept>
#include <string>

#ifdef _WIN32
// Windows has no iconv: its own converters, through UTF-16.
#include <windows.h>

namespace enhance::testing {

inline std::string toCp932(const std::string& utf8) {
  const int length = static_cast<int>(utf8.size());
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                                      length, wide.data(), length)));
  std::string out(wide.size() * 2, '\0');
  BOOL lossy = FALSE;
  out.resize(static_cast<size_t>(
      WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                          out.data(), static_cast<int>(out.size()), nullptr, &lossy)));
  if (lossy || (out.empty() && !utf8.empty()))
    throw std::runtime_error("text not in CP932: " + utf8);
  return out;
}

}  // namespace enhance::testing
#else
#include <iconv.h>

namespace enhance::testing {

inline std::string toCp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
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
#endif
