#pragma once
// Bytes from the system's secure random source, for keys and unguessable names.
#include <span>

namespace lockwell {

// False only when the system has no such source to offer.
bool fill_random(std::span<unsigned char> bytes);

}  // namespace lockwell
