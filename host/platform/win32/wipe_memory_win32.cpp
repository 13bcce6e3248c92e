#include <windows.h>

#include "host/secret_bytes.hpp"

namespace lockwell {

// SecureZeroMemory is Windows' barrier to dead-store elimination.
void wipe_memory(void* data, std::size_t size) {
  if (size != 0) SecureZeroMemory(data, size);
}

}  // namespace lockwell
