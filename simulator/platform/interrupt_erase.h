// The bytes an interrupt writes before the program ends, as both systems keep them: a plain
// record that the interrupt handler (a signal handler, or a console handler on a thread of its
// own) reads while the program may be changing it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>

namespace enhance::platform {

// `Target` is where the bytes go: a file descriptor or a handle.
template <class Target>
struct InterruptErase {
  Target target;
  char bytes[320];
  // Set only once the bytes are in place, so the handler never sees half of them.
  std::atomic<size_t> length;
  static_assert(std::atomic<size_t>::is_always_lock_free, "read from a signal handler");
};

// The bytes first, then the length: the caller only grows the erase while a line is shown, so a
// handler running in between still erases what is there.
template <class Target>
void setErase(InterruptErase<Target>& erase, Target target, const char* bytes, size_t length) {
  if (length > sizeof erase.bytes) length = sizeof erase.bytes;
  if (length == 0) {
    erase.length.store(0);
    return;
  }
  erase.target = target;
  std::memcpy(erase.bytes, bytes, length);
  // Neither the compiler (for a handler on this thread) nor the CPU (for one on another) may
  // move the copy past the length.
  std::atomic_signal_fence(std::memory_order_release);
  erase.length.store(length, std::memory_order_release);
}

// The length the handler may write, with the bytes it covers visible.
template <class Target>
size_t eraseLength(const InterruptErase<Target>& erase) {
  const size_t length = erase.length.load(std::memory_order_acquire);
  std::atomic_signal_fence(std::memory_order_acquire);
  return length;
}

}  // namespace enhance::platform
