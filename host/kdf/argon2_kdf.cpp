#include "host/kdf/argon2_kdf.hpp"

#include <argon2.h>

#include <string>

namespace lockwell::kdf {

namespace {

// libargon2 takes non-const pointers but only reads its inputs.
std::uint8_t* input(std::span<const unsigned char> bytes) {
  return bytes.empty() ? nullptr : const_cast<std::uint8_t*>(bytes.data());
}

std::uint32_t size_of(std::span<const unsigned char> bytes) {
  return static_cast<std::uint32_t>(bytes.size());
}

}  // namespace

Result<SecretBytes> derive_argon2(const Argon2Params& params, const Argon2Inputs& inputs) {
  SecretBytes tag(params.length);
  argon2_context context{};
  context.out = tag.data();
  context.outlen = params.length;
  context.pwd = input(inputs.password);
  context.pwdlen = size_of(inputs.password);
  context.salt = input(inputs.salt);
  context.saltlen = size_of(inputs.salt);
  context.secret = input(inputs.secret);
  context.secretlen = size_of(inputs.secret);
  context.ad = input(inputs.associated_data);
  context.adlen = size_of(inputs.associated_data);
  context.t_cost = params.iterations;
  context.m_cost = params.memory_kib;
  context.lanes = params.parallelism;
  context.threads = params.parallelism;
  context.version = ARGON2_VERSION_13;
  // The caller owns and wipes the password and secret; the library clears its own memory blocks.
  context.flags = ARGON2_DEFAULT_FLAGS;
  const int status = argon2_ctx(&context, params.type == Argon2Type::d ? Argon2_d : Argon2_id);
  if (status != ARGON2_OK) return fail(std::string("Argon2 failed: ") + argon2_error_message(status));
  return tag;
}

}  // namespace lockwell::kdf
