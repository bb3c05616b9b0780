#include "simulator/texts/texts.h"

#include <iterator>

namespace enhance {
namespace {

struct Forms {
  const char* japanese;
  const char* english;
};

const Forms kUtf8Texts[] = {
#define TEXT(name, japanese, english) {japanese, english},
#include "simulator/texts/texts.inc"
#undef TEXT
};

#ifdef ENHANCE_TEXTS_UTF8_ONLY
// A build that writes UTF-8 alone (the web page's) carries no CP932 forms.
const Forms (&kCp932Texts)[std::size(kUtf8Texts)] = kUtf8Texts;
#else
// Generated at build time from texts.inc.
const Forms kCp932Texts[] = {
#define TEXT(name, japanese, english) {japanese, english},
#include "texts_cp932.inc"
#undef TEXT
};
#endif

static_assert(sizeof kUtf8Texts == sizeof kCp932Texts);

}  // namespace

const char* text(TextId id, TextForm form) {
  const Forms& forms = (form.encoding == TextEncoding::Utf8 ? kUtf8Texts
                                                            : kCp932Texts)[static_cast<int>(id)];
  return form.language == Language::English ? forms.english : forms.japanese;
}

}  // namespace enhance
