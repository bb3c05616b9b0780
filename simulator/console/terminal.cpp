#include "simulator/console/terminal.h"

#include <cstdlib>
#include <initializer_list>

#include "simulator/platform/platform.h"

namespace enhance {
namespace {

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

const char* firstSet(const char* a, const char* b, const char* c) {
  for (const char* value : {a, b, c})
    if (value && *value) return value;
  return nullptr;
}

// Whether the locale name's codeset is `expected` (lower case, no '-' or '_'):
// language_TERRITORY.codeset@modifier; a name without a dot is taken whole, so that "UTF-8"
// alone counts. The codeset is compared without case, '-' or '_': "UTF-8", "utf8", "UTF_8".
bool codesetIs(const char* locale, const char* expected) {
  if (!locale) return false;
  const char* codeset = locale;
  for (const char* p = locale; *p && *p != '@'; ++p)
    if (*p == '.') {
      codeset = p + 1;
      break;
    }
  for (const char* p = codeset; *p && *p != '@'; ++p) {
    if (*p == '-' || *p == '_') continue;
    if (*expected == '\0' || lowered(*p) != *expected) return false;
    ++expected;
  }
  return *expected == '\0';
}

}  // namespace

bool localeIsUtf8(const char* locale) {
  return codesetIs(locale, "utf8");
}

TextEncoding chooseCommandLineEncoding(const char* charset, TextEncoding otherwise) {
  if (localeIsUtf8(charset)) return TextEncoding::Utf8;
  // glibc's name for it, the common aliases, and Windows's own.
  for (const char* shiftJis : {"shiftjis", "sjis", "cp932", "windows31j", "mskanji"})
    if (codesetIs(charset, shiftJis)) return TextEncoding::Cp932;
  return otherwise;
}

TextEncoding chooseEncoding(bool isTerminal, const char* lcAll, const char* lcCtype,
                            const char* lang) {
  return isTerminal && localeIsUtf8(firstSet(lcAll, lcCtype, lang)) ? TextEncoding::Utf8
                                                                    : TextEncoding::Cp932;
}

bool isTerminal(FILE* stream) {
  return platform::isTerminal(stream);
}

bool terminalTakesEscapes() {
  return platform::terminalTakesEscapes();
}

TextEncoding encodingFor(FILE* stream, bool withArguments) {
  if (platform::terminalTakesUtf8(stream)) return TextEncoding::Utf8;
  const TextEncoding dialogue = chooseEncoding(isTerminal(stream), std::getenv("LC_ALL"),
                                               std::getenv("LC_CTYPE"), std::getenv("LANG"));
  return withArguments ? chooseCommandLineEncoding(platform::localeCharset().c_str(), dialogue)
                       : dialogue;
}

}  // namespace enhance
