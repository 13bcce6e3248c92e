/*
 * Fills the caller's buffer from the system's preferred random generator; false can leave it
 * partly filled.
 */
#include <windows.h>
// windows.h first: bcrypt.h uses its types.
#include <bcrypt.h>

#include <algorithm>
#include <limits>

#include "host/random_bytes.hpp"

namespace lockwell {

bool fill_random(std::span<unsigned char> bytes) {
  while (!bytes.empty()) {
    // The call takes a ULONG length, so a longer span goes in several pieces.
    const auto n = std::min<std::size_t>(bytes.size(), std::numeric_limits<ULONG>::max());
    if (!BCRYPT_SUCCESS(
            BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(n), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
      return false;
    bytes = bytes.subspan(n);
  }
  return true;
}

}  // namespace lockwell
