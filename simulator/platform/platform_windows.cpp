#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/platform/interrupt_erase.h"
#include "simulator/platform/platform.h"

namespace enhance::platform {
namespace {

HANDLE handleOf(FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// A console answers GetConsoleMode; a pipe, a file and NUL do not (_isatty takes NUL for one).
bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

InterruptErase<HANDLE> theInterruptErase;  // to a console or file handle

// Runs on a thread of its own. The erase (ASCII: a console's line is overwritten with spaces),
// then the end the default handler would give, at once, so that no thread draws the line again.
BOOL WINAPI eraseThenDie(DWORD event) {
  const size_t length = eraseLength(theInterruptErase);
  if (length > 0) {
    DWORD written = 0;
    WriteFile(theInterruptErase.target, theInterruptErase.bytes, static_cast<DWORD>(length),
              &written, nullptr);
  }
  (void)event;
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return TRUE;
}

// UTF-8 to the console as UTF-16: shown right whatever its code page.
int writeToConsole(HANDLE console, const char* text, int length) {
  if (length <= 0) return length;
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
  MultiByteToWideChar(CP_UTF8, 0, text, length, wide.data(), wideLength);
  DWORD written = 0;
  if (!WriteConsoleW(console, wide.data(), static_cast<DWORD>(wideLength), &written, nullptr))
    return -1;
  return length;
}

}  // namespace

void* allocateZeroedPages(size_t bytes) {
  // Committed pages are zero and aligned to 64 KiB.
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void freeZeroedPages(void* pages, size_t) {
  VirtualFree(pages, 0, MEM_RELEASE);
}

bool isTerminal(FILE* stream) {
  return isConsole(handleOf(stream));
}

int terminalColumns(FILE* stream) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(handleOf(stream), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

bool terminalTakesEscapes() {
  return false;
}

bool terminalTakesUtf8(FILE* stream) {
  return isTerminal(stream);
}

std::string localeCharset() {
  return {};
}

int vprintFormatted(FILE* out, const char* format, va_list args) {
  const HANDLE handle = handleOf(out);
  if (!isConsole(handle)) return std::vfprintf(out, format, args);
  va_list measuring;
  va_copy(measuring, args);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length < 0) return length;
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  // What stdio holds for the console goes out first, in order.
  std::fflush(out);
  return writeToConsole(handle, text.data(), length);
}

int printFormatted(FILE* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = vprintFormatted(out, format, args);
  va_end(args);
  return result;
}

void armInterruptErase() {
  SetConsoleCtrlHandler(eraseThenDie, TRUE);
}

void disarmInterruptErase() {
  theInterruptErase.length.store(0);
  SetConsoleCtrlHandler(eraseThenDie, FALSE);
}

void setInterruptErase(FILE* stream, const char* bytes, size_t length) {
  setErase(theInterruptErase, handleOf(stream), bytes, length);
}

int usableCores() {
  // The affinity mask covers the process's processor group: all of them on machines of up to
  // 64 logical processors.
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetActiveProcessorGroupCount() == 1 &&
      GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
    return __builtin_popcountll(static_cast<unsigned long long>(process));
  return static_cast<int>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

double steadySeconds() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void prepareStandardStreams() {
  // Bytes as on every other system: no "\r\n" for "\n" in the output or in the files written.
  // Input typed in a console stays in text mode, where Ctrl-Z ends it as Windows users expect.
  _fmode = _O_BINARY;
  if (!isTerminal(stdin)) _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

FILE* openReplacement(const char* path, Replacement& replacement) {
  replacement = {nullptr, {}};
  const DWORD attributes = GetFileAttributesA(path);
  const bool replaceable =
      attributes == INVALID_FILE_ATTRIBUTES
          ? GetLastError() == ERROR_FILE_NOT_FOUND
          : (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
  if (!replaceable) {
    errno = 0;
    replacement.file = std::fopen(path, "wb");
    return replacement.file;
  }
  // A name no other file has: _O_EXCL refuses one that exists, so try the next.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%lu-%u.tmp", GetCurrentProcessId(), attempt);
    replacement.temporaryPath = std::string(path) + suffix;
    const int fd = _open(replacement.temporaryPath.c_str(),
                         _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    replacement.file = _fdopen(fd, "wb");
    if (replacement.file) return replacement.file;
    const int error = errno;
    _close(fd);
    _unlink(replacement.temporaryPath.c_str());
    errno = error;
    break;
  }
  replacement.temporaryPath.clear();
  return nullptr;
}

bool moveOver(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  errno = EACCES;  // MoveFileEx sets no errno
  return false;
}

bool cp932FromUtf8(const std::string& utf8, std::string& cp932) {
  if (utf8.empty()) {
    cp932.clear();
    return true;
  }
  const int length = static_cast<int>(utf8.size());
  const int wideLength =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (wideLength <= 0) return false;
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), wideLength);
  BOOL defaulted = FALSE;
  const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr,
                                       0, nullptr, &defaulted);
  if (size <= 0 || defaulted) return false;
  std::string output(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, output.data(), size,
                      nullptr, &defaulted);
  if (defaulted) return false;
  cp932 = output;
  return true;
}

}  // namespace enhance::platform
