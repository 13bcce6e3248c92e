#pragma once
// Argon2 (RFC 9106) over libargon2. No limits of its own beyond the library's: the page's request
// is bounded by Argon2Request before it gets here.
#include <cstdint>
#include <span>

#include "host/result.hpp"
#include "host/secret_bytes.hpp"

namespace lockwell::kdf {

enum class Argon2Type { d, id };

struct Argon2Params {
  Argon2Type type = Argon2Type::id;
  std::uint32_t memory_kib = 0;
  std::uint32_t iterations = 0;
  std::uint32_t parallelism = 0;
  std::uint32_t length = 32;
};

struct Argon2Inputs {
  std::span<const unsigned char> password;
  std::span<const unsigned char> salt;
  std::span<const unsigned char> secret;
  std::span<const unsigned char> associated_data;
};

// The tag of `params.length` bytes, computed with as many threads as lanes.
Result<SecretBytes> derive_argon2(const Argon2Params& params, const Argon2Inputs& inputs);

}  // namespace lockwell::kdf
