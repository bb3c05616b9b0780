#include <fcntl.h>
#include <langinfo.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>

#include "simulator/platform/interrupt_erase.h"
#include "simulator/platform/platform.h"

namespace enhance::platform {
namespace {

InterruptErase<int> theInterruptErase;  // to a file descriptor

constexpr int kErasedSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction thePreviousActions[std::size(kErasedSignals)];

void eraseThenDie(int signal) {
  const size_t length = eraseLength(theInterruptErase);
  if (length > 0) {
    [[maybe_unused]] const ssize_t written =
        write(theInterruptErase.target, theInterruptErase.bytes, length);
  }
  // The default action, as if the line had never been there: 130 or 143 to the shell.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

void* allocateZeroedPages(size_t bytes) {
  // Fresh anonymous pages are zero: nothing is written until the pass touches them.
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

void freeZeroedPages(void* pages, size_t bytes) {
  munmap(pages, bytes);
}

bool isTerminal(FILE* stream) {
  return isatty(fileno(stream)) == 1;
}

int terminalColumns(FILE* stream) {
  winsize size{};
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool terminalTakesEscapes() {
  const char* term = std::getenv("TERM");
  return !(term && std::strcmp(term, "dumb") == 0);
}

bool terminalTakesUtf8(FILE*) {
  return false;
}

std::string localeCharset() {
  std::string charset;
  // Only LC_CTYPE is taken, and only for as long as it takes to ask: answers are read, and
  // numbers written, by the C locale's rules whatever the user's locale says.
  if (std::setlocale(LC_CTYPE, "")) {
    charset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, "C");
    return charset;
  }
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* name = std::getenv(variable);
    if (!name || !*name) continue;
    // language_TERRITORY.codeset@modifier, or a bare codeset as macOS sets it.
    const char* dot = std::strchr(name, '.');
    charset = dot ? dot + 1 : name;
    return charset.substr(0, charset.find('@'));
  }
  return charset;
}

int vprintFormatted(FILE* out, const char* format, va_list args) {
  return std::vfprintf(out, format, args);
}

int printFormatted(FILE* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = std::vfprintf(out, format, args);
  va_end(args);
  return result;
}

void armInterruptErase() {
  struct sigaction action {};
  action.sa_handler = eraseThenDie;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kErasedSignals); ++i) {
    sigaction(kErasedSignals[i], nullptr, &thePreviousActions[i]);
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (thePreviousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(kErasedSignals[i], &action, nullptr);
  }
}

void disarmInterruptErase() {
  theInterruptErase.length.store(0);
  for (size_t i = 0; i < std::size(kErasedSignals); ++i)
    sigaction(kErasedSignals[i], &thePreviousActions[i], nullptr);
}

void setInterruptErase(FILE* stream, const char* bytes, size_t length) {
  setErase(theInterruptErase, fileno(stream), bytes, length);
}

int usableCores() {
  cpu_set_t cpus;
  return sched_getaffinity(0, sizeof cpus, &cpus) == 0
             ? CPU_COUNT(&cpus)
             : static_cast<int>(std::thread::hardware_concurrency());
}

double steadySeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void prepareStandardStreams() {}

FILE* openReplacement(const char* path, Replacement& replacement) {
  replacement = {nullptr, {}};
  struct stat existing {};
  const bool replaceable =
      lstat(path, &existing) == 0 ? S_ISREG(existing.st_mode) : errno == ENOENT;
  if (!replaceable) {
    errno = 0;
    replacement.file = std::fopen(path, "w");
    return replacement.file;
  }
  replacement.temporaryPath = std::string(path) + ".XXXXXX";
  const int fd = mkstemp(replacement.temporaryPath.data());
  if (fd < 0) {
    replacement.temporaryPath.clear();
    return nullptr;
  }
  // mkstemp makes the file private; the page gets the permissions any new file would.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  replacement.file = fdopen(fd, "w");
  if (!replacement.file) {
    const int error = errno;
    close(fd);
    unlink(replacement.temporaryPath.c_str());
    errno = error;
  }
  return replacement.file;
}

bool moveOver(const char* from, const char* to) {
  return std::rename(from, to) == 0;
}

}  // namespace enhance::platform
