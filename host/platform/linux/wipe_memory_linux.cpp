#include "host/secret_bytes.hpp"

#include <string.h>

namespace lockwell {

// glibc's explicit_bzero is a barrier to dead-store elimination.
void wipe_memory(void* data, std::size_t size) {
  if (size != 0) ::explicit_bzero(data, size);
}

}  // namespace lockwell
