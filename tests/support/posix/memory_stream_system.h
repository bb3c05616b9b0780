// The in-memory streams of memory_stream.h on POSIX systems: fmemopen and open_memstream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace enhance::testing {

// A FILE* reading from a copy of `bytes`, NUL bytes included.
class InputStream {
 public:
  explicit InputStream(const std::string& bytes) : bytes_(bytes) {
    // fmemopen of an empty buffer is not portable: read an empty stream from /dev/null.
    file_ =
        bytes_.empty() ? std::fopen("/dev/null", "r") : fmemopen(bytes_.data(), bytes_.size(), "r");
  }
  ~InputStream() { std::fclose(file_); }
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;
  FILE* get() const { return file_; }

 private:
  std::string bytes_;
  FILE* file_;
};

// A FILE* collecting everything written to it.
class OutputStream {
 public:
  OutputStream() : file_(open_memstream(&data_, &size_)) {}
  ~OutputStream() {
    std::fclose(file_);
    std::free(data_);
  }
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  FILE* get() const { return file_; }
  std::string contents() {
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  FILE* file_;
};

}  // namespace enhance::testing
