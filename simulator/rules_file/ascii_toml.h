// A rules file's text made ASCII before toml++ reads it. toml++ 3.3 reaches an unreachable point
// when it tests some characters outside ASCII for whitespace (U+00A1 to U+0499, for one), and
// where it does so depends on how far its parser got, so no scan of valid places can keep such a
// character from it. Every character outside ASCII is therefore rewritten to mean the same in
// ASCII: in a string as an escape (a literal string becomes a basic one), in a comment as '?'.
#pragma once

#include <string>
#include <string_view>

namespace enhance {

struct AsciiTomlRefusal {
  int line = 0;             // 0: none
  const char* why = "";     // for the message, in English as toml++'s own reasons are
};

// `ascii` gets the rewritten text: the same lines, and the same meaning wherever the text is
// valid TOML. A leading byte order mark is dropped. Refused: bytes that are not UTF-8, and a
// character outside ASCII anywhere but in a string or a comment (TOML allows it nowhere else).
AsciiTomlRefusal asciiToml(std::string_view text, std::string& ascii);

}  // namespace enhance
