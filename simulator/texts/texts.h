// The program's texts, in the encodings it can write them in.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace enhance {

enum class TextId {
#define TEXT(name, text) name,
#include "simulator/texts/texts.inc"
#undef TEXT
};

enum class TextEncoding { Cp932, Utf8 };

// The text's bytes in the given encoding, NUL-terminated; printf conversions left in place.
const char* text(TextId id, TextEncoding encoding);

// The text written with its conversions filled in; what vfprintf returns (negative on an error).
int printText(FILE* out, TextEncoding encoding, TextId id, ...);
int vprintText(FILE* out, TextEncoding encoding, TextId id, va_list args);

}  // namespace enhance
