#include "simulator/rules_file/ascii_toml.h"

#include <cstdint>
#include <cstdio>

namespace enhance {
namespace {

constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The code point that starts at `text[i]`, advancing `i` past it; kNotUtf8 for an overlong
// form, a surrogate, a value above U+10FFFF or a cut sequence, which TOML refuses too.
char32_t nextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned lead = byte(i);
  int more = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, value = lead & 0x07, least = 0x10000;
  } else {
    return kNotUtf8;
  }
  if (text.size() - i <= static_cast<size_t>(more)) return kNotUtf8;
  for (int k = 1; k <= more; ++k) {
    const unsigned next = byte(i + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) return kNotUtf8;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kNotUtf8;
  i += static_cast<size_t>(more) + 1;
  return value;
}

void appendEscape(char32_t c, std::string& out) {
  char escape[12];
  if (c <= 0xFFFF) std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
  else std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(c));
  out += escape;
}

struct Rewriter {
  std::string_view text;
  std::string& out;
  size_t i = 0;
  int line = 1;
  AsciiTomlRefusal refusal{};

  bool at(std::string_view s) const { return text.substr(i, s.size()) == s; }
  bool refuse(const char* why) {
    refusal = {line, why};
    return false;
  }

  // One character outside ASCII, written by `write`; false when the bytes are not UTF-8.
  template <typename Write>
  bool takeNonAscii(Write write) {
    const char32_t c = nextCodePoint(text, i);
    if (c == kNotUtf8) return refuse("bytes that are not UTF-8");
    write(c);
    return true;
  }

  bool comment() {
    while (i < text.size() && text[i] != '\n') {
      if (static_cast<unsigned char>(text[i]) < 0x80) out += text[i++];
      else if (!takeNonAscii([&](char32_t) { out += '?'; })) return false;
    }
    return true;
  }

  // A basic string ("..." or """..."""), from its opening quotes to its closing ones; an
  // unclosed one ends where toml++ will refuse it.
  bool basicString(std::string_view quotes) {
    out += quotes;
    i += quotes.size();
    const bool multiLine = quotes.size() == 3;
    while (i < text.size() && !at(quotes) && (multiLine || text[i] != '\n')) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte >= 0x80) {
        if (!takeNonAscii([&](char32_t c) { appendEscape(c, out); })) return false;
        continue;
      }
      if (text[i] == '\\') {
        out += text[i++];
        // An escape's letter is ASCII; anything else is refused by toml++ as it stands.
        if (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80)
          return refuse("a character outside ASCII after a backslash");
        if (i == text.size()) break;
      }
      if (text[i] == '\n') ++line;
      out += text[i++];
    }
    if (at(quotes)) out += quotes, i += quotes.size();
    return true;
  }

  // A literal string ('...' or '''...'''). Kept as it is when all ASCII; otherwise written as the
  // basic string of the same text, since only a basic string can hold an escape.
  bool literalString(std::string_view quotes) {
    const bool multiLine = quotes.size() == 3;
    size_t end = i + quotes.size();
    bool ascii = true;
    while (end < text.size() && text.substr(end, quotes.size()) != quotes &&
           (multiLine || text[end] != '\n')) {
      ascii = ascii && static_cast<unsigned char>(text[end]) < 0x80;
      ++end;
    }
    if (ascii) {
      const size_t stop = text.substr(end, quotes.size()) == quotes ? end + quotes.size() : end;
      for (; i < stop; ++i) {
        if (text[i] == '\n') ++line;
        out += text[i];
      }
      return true;
    }
    const std::string_view basic = multiLine ? "\"\"\"" : "\"";
    out += basic;
    for (i += quotes.size(); i < end;) {
      const char c = text[i];
      if (static_cast<unsigned char>(c) >= 0x80) {
        if (!takeNonAscii([&](char32_t code) { appendEscape(code, out); })) return false;
        continue;
      }
      if (c == '\\' || c == '"') out += '\\';
      if (c == '\n') ++line;
      out += c;
      ++i;
    }
    if (i < text.size() && text[i] != '\n') out += basic, i += quotes.size();
    return true;
  }

  bool all() {
    if (at("\xEF\xBB\xBF")) i += 3;
    while (i < text.size()) {
      const char c = text[i];
      bool going = true;
      if (c == '#') {
        going = comment();
      } else if (at("\"\"\"")) {
        going = basicString("\"\"\"");
      } else if (c == '"') {
        going = basicString("\"");
      } else if (at("'''")) {
        going = literalString("'''");
      } else if (c == '\'') {
        going = literalString("'");
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        size_t probe = i;
        going = nextCodePoint(text, probe) == kNotUtf8
                    ? refuse("bytes that are not UTF-8")
                    : refuse("a character outside ASCII stands outside a string or comment");
      } else {
        if (c == '\n') ++line;
        out += c;
        ++i;
      }
      if (!going) return false;
    }
    return true;
  }
};

}  // namespace

AsciiTomlRefusal asciiToml(std::string_view text, std::string& ascii) {
  ascii.clear();
  ascii.reserve(text.size());
  Rewriter rewriter{text, ascii};
  rewriter.all();
  return rewriter.refusal;
}

}  // namespace enhance
