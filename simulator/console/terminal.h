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

// The command line's encoding, where the locale's character set (`charset`, as nl_langinfo
// names it: "UTF-8", "SHIFT_JIS"...) decides: UTF-8 for UTF-8 and CP932 for Shift_JIS or CP932,
// even in a pipe, as a script in that locale expects; `otherwise`, the dialogue's choice, for
// any other or none.
TextEncoding chooseCommandLineEncoding(const char* charset, TextEncoding otherwise);

bool isTerminal(FILE* stream);

// Whether the terminal named by TERM takes escape sequences: every one but "dumb" (as Emacs's
// shell buffers and some CI consoles set it).
bool terminalTakesEscapes();

// The encoding for `stream` in this process's environment: the dialogue's (chooseEncoding), or
// with arguments the command line's (chooseCommandLineEncoding). A Windows console takes every
// text as UTF-8. The process's locale stays "C", so answers are read the same way everywhere.
TextEncoding encodingFor(FILE* stream, bool withArguments);

}  // namespace enhance
