// Build tool: writes every text of texts.inc, in both its languages, as CP932 bytes, in octal escapes so that no
// trail byte (0x5C is one) can be read as part of a C escape. A text that cannot be written in
// CP932 fails the build, naming the text and the byte where it went wrong.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

// The tests build the tool on texts of their own.
#ifndef ENHANCE_TEXTS_INC
#define ENHANCE_TEXTS_INC "simulator/texts/texts.inc"
#endif

namespace {

struct NamedText {
  const char* name;
  const char* japanese;
  const char* english;
};

const NamedText kTexts[] = {
#define TEXT(name, japanese, english) {#name, japanese, english},
#include ENHANCE_TEXTS_INC
#undef TEXT
};

// false, with the reason on standard error, when the text cannot be written in CP932.
bool writeCp932(FILE* out, iconv_t cd, const char* name, const char* utf8) {
  std::string in(utf8);
  // A CP932 character never takes more bytes than the same one in UTF-8.
  std::string converted(in.size() + 1, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = converted.data();
  size_t dstLeft = converted.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  errno = 0;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != 0 || srcLeft != 0) {
    const char* why = errno == EILSEQ   ? "a character CP932 does not have"
                      : errno == EINVAL ? "a character cut short"
                                        : "a conversion iconv could not finish";
    std::fprintf(stderr, "make_cp932_texts: text %s: %s at byte %zu\n", name, why,
                 static_cast<size_t>(src - in.data()));
    return false;
  }
  std::fputc('"', out);
  for (const char* p = converted.data(); p < dst; ++p)
    std::fprintf(out, "\\%03o", static_cast<unsigned char>(*p));
  std::fputc('"', out);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("iconv_open CP932");
    return 1;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs("// Generated from texts.inc: the texts as CP932 bytes.\n", out);
  for (const NamedText& t : kTexts) {
    std::fprintf(out, "TEXT(%s, ", t.name);
    const bool written = writeCp932(out, cd, t.name, t.japanese) && std::fputs(", ", out) >= 0 &&
                         writeCp932(out, cd, t.name, t.english);
    if (!written) {
      std::fclose(out);
      std::remove(argv[1]);
      return 1;
    }
    std::fputs(")\n", out);
  }
  iconv_close(cd);
  return std::fclose(out) == 0 ? 0 : 1;
}
