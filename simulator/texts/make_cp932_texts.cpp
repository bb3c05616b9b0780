// Build tool: writes every text of texts.inc as CP932 bytes, in octal escapes so that no
// trail byte (0x5C is one) can be read as part of a C escape.
#include <iconv.h>

#include <cstdio>
#include <cstring>

namespace {

struct NamedText {
  const char* name;
  const char* utf8;
};

const NamedText kTexts[] = {
#define TEXT(name, text) {#name, text},
#include "simulator/texts/texts.inc"
#undef TEXT
};

bool writeCp932(FILE* out, iconv_t cd, const char* utf8) {
  char in[1024];
  char converted[1024];
  std::strncpy(in, utf8, sizeof in - 1);
  in[sizeof in - 1] = '\0';
  char* src = in;
  size_t srcLeft = std::strlen(in);
  char* dst = converted;
  size_t dstLeft = sizeof converted;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
  std::fputc('"', out);
  for (const char* p = converted; p < dst; ++p)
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
    if (!writeCp932(out, cd, t.utf8)) {
      std::fprintf(stderr, "cannot convert text %s to CP932\n", t.name);
      std::fclose(out);
      std::remove(argv[1]);
      return 1;
    }
    std::fputs(")\n", out);
  }
  iconv_close(cd);
  return std::fclose(out) == 0 ? 0 : 1;
}
