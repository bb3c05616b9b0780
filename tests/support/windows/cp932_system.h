// toCp932 of cp932.h on Windows, which has no iconv: its own converters, through UTF-16.
#pragma once

#include <stdexcept>
#include <string>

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
