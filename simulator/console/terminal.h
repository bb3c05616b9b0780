// What the program learns about the console it writes to: whether a stream is a terminal and
// which encoding that terminal reads.
#pragma once

#include <cstdio>

#include "simulator/texts/texts.h"

namespace enhance {

// Whether a locale name (a value of LC_ALL, LC_CTYPE or LANG, such as "ja_JP.UTF-8", "C.utf8"
// or macOS's bare "UTF-8") names UTF-8 as its character set. Null or empty: no.
bool localeIsUtf8(const char* locale);

// UTF-8 for a terminal whose locale is UTF-8; CP932, the program's own encoding, for
// everything else, so that pipes and files always get the same bytes. The locale is the first
// non-empty one of LC_ALL, LC_CTYPE and LANG (each may be null), as the C library takes it.
TextEncoding chooseEncoding(bool isTerminal, const char* lcAll, const char* lcCtype,
                            const char* lang);

bool isTerminal(FILE* stream);

// Whether the terminal named by TERM takes escape sequences: every one but "dumb" (as Emacs's
// shell buffers and some CI consoles set it).
bool terminalTakesEscapes();

// chooseEncoding for `stream` and this process's environment. Reads the environment only:
// the process's locale stays "C", so answers are read the same way everywhere.
TextEncoding encodingFor(FILE* stream);

}  // namespace enhance
