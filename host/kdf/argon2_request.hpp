#pragma once
// The arguments of "plugin:kdf|argon2", checked against the bounds a vault's key derivation may
// ask for: enough to open any real vault, never enough to exhaust the machine.
#include <boost/json/object.hpp>

#include <string_view>

#include "host/kdf/argon2_kdf.hpp"
#include "host/result.hpp"
#include "host/secret_bytes.hpp"

namespace lockwell::kdf {

struct Argon2Request {
  Argon2Params params;
  SecretBytes password;
  SecretBytes salt;
  SecretBytes secret;
  SecretBytes associated_data;

  Argon2Inputs inputs() const {
    return {password.bytes(), salt.bytes(), secret.bytes(), associated_data.bytes()};
  }
};

// The request, or a refusal that names the argument at fault and the bounds it must keep.
Result<Argon2Request> read_argon2_request(const boost::json::object& args, std::string_view command);

}  // namespace lockwell::kdf
