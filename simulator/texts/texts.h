// The program's texts, in the encodings it can write them in.
#pragma once

namespace enhance {

enum class TextId {
#define TEXT(name, text) name,
#include "simulator/texts/texts.inc"
#undef TEXT
};

enum class TextEncoding { Cp932, Utf8 };

// The text's bytes in the given encoding, NUL-terminated; printf conversions left in place.
const char* text(TextId id, TextEncoding encoding);

}  // namespace enhance
