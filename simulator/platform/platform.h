// What the program asks of the operating system, behind one interface: platform_posix.cpp and
// platform_windows.cpp implement it, and CMake builds the one that fits the target. On POSIX
// the CP932 converter is cp932_iconv.cpp, and none (cp932_none.cpp) in the web page.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

namespace enhance::platform {

// Fresh zeroed memory, aligned to a page (at least 4096 bytes); null when there is none.
void* allocateZeroedPages(size_t bytes);
void freeZeroedPages(void* pages, size_t bytes);

// Whether `stream` is a terminal (a Windows console); a pipe, a file or the null device is not.
bool isTerminal(FILE* stream);
// The terminal's width in columns, read afresh each time so that a resized window is followed;
// 0 when unknown or not a terminal.
int terminalColumns(FILE* stream);
// Whether the terminal takes "erase to end of line": every POSIX one but TERM=dumb; a Windows
// console is overwritten with spaces instead, which every console shows.
bool terminalTakesEscapes();
// Whether text for `stream` is written UTF-8: a Windows console, which gets every text as
// UTF-16, whatever its code page. Elsewhere the locale decides.
bool terminalTakesUtf8(FILE* stream);
// The character set of the user's locale (LC_ALL, then LC_CTYPE, then LANG): nl_langinfo's
// CODESET for it, or, for a locale this machine lacks, the one its name carries ("UTF-8" of
// "ja_JP.UTF-8"); empty for none. The process's own locale stays "C". Empty on Windows, where
// the console's code page decides.
std::string localeCharset();

// fprintf, except that on a Windows console the (UTF-8) text is written as UTF-16, so that it
// shows the same whatever the console's code page. Everywhere else the bytes go out unchanged.
int printFormatted(FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vprintFormatted(FILE* out, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// While armed, an interrupt (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break and closing
// the console window) first writes the bytes last set to `stream`, then ends the program as it
// would have.
void armInterruptErase();
void disarmInterruptErase();
// The bytes that erase what is on screen; length 0 for nothing. Safe while armed: an interrupt
// in between sees either the old bytes or the new ones.
void setInterruptErase(FILE* stream, const char* bytes, size_t length);

// A file written in full or not at all. Where `path` is a regular file or nothing yet, the bytes
// go to a new file beside it (made afresh: never an existing file or link), which takes its place
// only once complete, so a failed write leaves what was there. Anything else (a device, a pipe,
// a link) is written in place, as fopen would, since replacing it would change what it is.
struct Replacement {
  FILE* file;
  std::string temporaryPath;  // empty when written in place
};
// The file to write; null with errno set when it cannot be made.
FILE* openReplacement(const char* path, Replacement& replacement);
// Closes the file and puts it in place; false with errno set, and nothing left behind.
bool commitReplacement(Replacement& replacement, const char* path);
// Closes the file and removes it, after a write that failed.
void abandonReplacement(Replacement& replacement);
// Renames `from` over `to`, which may exist; false with errno set.
bool moveOver(const char* from, const char* to);

// UTF-8 text as CP932 bytes, for a name read from a file and shown in the program's encoding.
// false, and `cp932` left as it was, where a character has no CP932 form or the system cannot
// convert.
bool cp932FromUtf8(const std::string& utf8, std::string& cp932);

// The processors this process may run on.
int usableCores();

// Whether the path names a directory: fopen takes one on POSIX and fails only at the first read,
// with a reason that does not tell the player what went wrong.
bool isDirectory(const char* path);

// Seconds on a clock that never goes back.
double steadySeconds();

// Standard streams that carry bytes unchanged (Windows turns "\n" into "\r\n" otherwise), and
// files opened the same way. Called once at the start of main.
void prepareStandardStreams();

}  // namespace enhance::platform
