// The program's texts, in the languages and encodings it can write them in.
#pragma once

namespace enhance {

enum class TextId {
#define TEXT(name, japanese, english) name,
#include "simulator/texts/texts.inc"
#undef TEXT
};

enum class TextEncoding { Cp932, Utf8 };

// Japanese is the program's own language: the dialogue's, and every door's unless told otherwise.
enum class Language { Japanese, English };

// How a text is written: in which language, in which bytes.
struct TextForm {
  TextEncoding encoding;
  Language language;
  // Japanese unless a language is named, as everything was before there were two.
  constexpr TextForm(TextEncoding e, Language l = Language::Japanese)
      : encoding(e), language(l) {}
  friend constexpr bool operator==(TextForm, TextForm) = default;
};

// The text's bytes in the given form, NUL-terminated; printf conversions left in place.
const char* text(TextId id, TextForm form);

}  // namespace enhance
