#pragma once
// Base64 with the standard alphabet and padding (RFC 4648, section 4), as the page's btoa and
// Uint8Array.toBase64 write it.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lockwell::base64 {

std::string encode(std::span<const unsigned char> bytes);

// Nothing when `text` is not canonical Base64: a length that is not a multiple of four, a letter
// outside the alphabet, white space, misplaced padding or bits left over after the last byte. The
// result is allocated at its final size, so it can be handed to SecretBytes without a stray copy.
std::optional<std::vector<unsigned char>> decode(std::string_view text);

}  // namespace lockwell::base64
