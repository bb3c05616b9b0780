// The in-memory streams of memory_stream.h on Windows, over temporary files that are removed
// when closed: the dialogue reads and writes them as it would a pipe.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace enhance::testing {

// "w+bD": binary, so that bytes are not changed, and deleted on close.
inline FILE* temporaryStream() {
  char path[L_tmpnam];
  if (!std::tmpnam(path)) throw std::runtime_error("tmpnam");
  const std::string name = std::string(".") + path;  // tmpnam names a file in the root: use here
  FILE* file = std::fopen(name.c_str(), "w+bD");
  if (!file) throw std::runtime_error("cannot open " + name);
  return file;
}

// A FILE* reading from a copy of `bytes`, NUL bytes included.
class InputStream {
 public:
  explicit InputStream(const std::string& bytes) : file_(temporaryStream()) {
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::rewind(file_);
  }
  ~InputStream() { std::fclose(file_); }
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;
  FILE* get() const { return file_; }

 private:
  FILE* file_;
};

// A FILE* collecting everything written to it.
class OutputStream {
 public:
  OutputStream() : file_(temporaryStream()) {}
  ~OutputStream() { std::fclose(file_); }
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  FILE* get() const { return file_; }
  std::string contents() {
    std::fflush(file_);
    const long end = std::ftell(file_);
    std::string bytes(static_cast<size_t>(end), '\0');
    std::rewind(file_);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file_);
    bytes.resize(got);
    std::fseek(file_, 0, SEEK_END);
    return bytes;
  }

 private:
  FILE* file_;
};

}  // namespace enhance::testing
