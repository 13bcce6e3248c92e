/*
 * Fills the buffer from the kernel's random source, continuing after short or interrupted reads;
 * on false, part of it may be unfilled.
 */
#include <sys/random.h>

#include <cerrno>

#include "host/random_bytes.hpp"

namespace lockwell {

bool fill_random(std::span<unsigned char> bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    filled += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace lockwell
