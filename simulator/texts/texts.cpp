#include "simulator/texts/texts.h"

#include "simulator/platform/platform.h"

namespace enhance {
namespace {

const char* const kUtf8Texts[] = {
#define TEXT(name, text) text,
#include "simulator/texts/texts.inc"
#undef TEXT
};

// Generated at build time from texts.inc.
const char* const kCp932Texts[] = {
#define TEXT(name, text) text,
#include "texts_cp932.inc"
#undef TEXT
};

static_assert(sizeof kUtf8Texts == sizeof kCp932Texts);

}  // namespace

const char* text(TextId id, TextEncoding encoding) {
  const int i = static_cast<int>(id);
  return encoding == TextEncoding::Utf8 ? kUtf8Texts[i] : kCp932Texts[i];
}

}  // namespace enhance
