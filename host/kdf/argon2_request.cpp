/*
 * Turns the JSON arguments of a key derivation into an Argon2Request, or stops at the first one
 * that is missing, of the wrong kind or out of range. The order is fixed: the type, then the
 * numbers, then the byte strings, so the cheap checks come before any Base64 is decoded. Two local
 * tables pair a key with its bounds and the member it fills, and one loop over each table does the
 * work through the helpers. Nothing is kept between calls.
 */
#include "host/kdf/argon2_request.hpp"

#include <cstdint>
#include <string>

#include "host/base64.hpp"
#include "host/bridge/args.hpp"

namespace lockwell::kdf {

namespace {

// Both ends are allowed: with {1, 8}, 1 and 8 pass while 0 and 9 are refused.
struct Bounds {
  std::uint64_t min;
  std::uint64_t max;
};

// 8 MiB is below any derivation worth the name; 1 GiB is what the machine can still spare.
constexpr Bounds memory_kib{8 * 1024, 1024 * 1024};
constexpr Bounds iterations{1, 50};
// derive_argon2 uses this number for lanes and threads alike, so the upper bound also caps the
// threads of one derivation at 8.
constexpr Bounds parallelism{1, 8};
constexpr Bounds length{16, 64};
constexpr std::uint32_t default_length = 32;
constexpr Bounds salt_bytes{8, 1024};
// The minimum of zero lets an empty password through, though the argument itself must be present.
constexpr Bounds password_bytes{0, 1024 * 1024};
// A key file's secret and the associated data are small in practice; the bound keeps them so.
constexpr Bounds extra_bytes{0, 1024 * 1024};

std::string range_text(Bounds bounds, std::string_view unit) {
  return std::to_string(bounds.min) + " to " + std::to_string(bounds.max) + std::string(unit);
}

Result<std::uint32_t> bounded_uint(const boost::json::object& args, std::string_view key, Bounds bounds,
                                   std::string_view unit, std::string_view command) {
  auto value = args::require_uint(args, key, command);
  if (!value) return Error{value.error()};
  if (*value < bounds.min || *value > bounds.max)
    return args::invalid(key, command, "expected " + range_text(bounds, unit));
  // The narrowing loses nothing, because the bounds were checked first and the largest maximum
  // used here, 1048576, fits in 32 bits.
  return static_cast<std::uint32_t>(*value);
}

// The bounds count decoded bytes, not characters, so the size is checked after decoding:
// "AAAAAAAAAAA=" has 12 characters but gives 8 bytes, just enough for a salt.
Result<SecretBytes> bounded_base64(const boost::json::value& value, std::string_view key, Bounds bounds,
                                   std::string_view command) {
  if (!value.is_string()) return args::invalid(key, command, "invalid type: expected a Base64 string");
  auto bytes = base64::decode(value.get_string());
  if (!bytes) return args::invalid(key, command, "expected standard Base64 with padding");
  SecretBytes secret(std::move(*bytes));
  if (secret.size() < bounds.min || secret.size() > bounds.max)
    return args::invalid(key, command, "expected " + range_text(bounds, " bytes"));
  return secret;
}

Result<SecretBytes> required_base64(const boost::json::object& args, std::string_view key, Bounds bounds,
                                    std::string_view command) {
  auto value = args::require(args, key, command);
  if (!value) return Error{value.error()};
  return bounded_base64(**value, key, bounds, command);
}

// Absent or null is empty.
Result<SecretBytes> optional_base64(const boost::json::object& args, std::string_view key, Bounds bounds,
                                    std::string_view command) {
  // Unlike a required argument, a missing one is no error here; a value that is present must still
  // pass the same checks.
  const auto* value = args.if_contains(key);
  if (!value || value->is_null()) return SecretBytes();
  return bounded_base64(*value, key, bounds, command);
}

Result<Argon2Type> type_argument(const boost::json::object& args, std::string_view command) {
  auto type = args::require_string(args, "type", command);
  if (!type) return Error{type.error()};
  // The match is exact, so "ID" is refused.
  if (*type == "id") return Argon2Type::id;
  if (*type == "d") return Argon2Type::d;
  return args::invalid("type", command, "expected \"id\" or \"d\"");
}

}  // namespace

Result<Argon2Request> read_argon2_request(const boost::json::object& args, std::string_view command) {
  Argon2Request request;
  auto type = type_argument(args, command);
  if (!type) return Error{type.error()};
  request.params.type = *type;

  struct NumberArgument {
    std::string_view key;
    Bounds bounds;
    std::string_view unit;
    // A pointer to member lets one loop fill a different field for each row.
    std::uint32_t Argon2Params::*field;
  };
  for (const auto& [key, bounds, unit, field] : {
           NumberArgument{"memory", memory_kib, " KiB", &Argon2Params::memory_kib},
           NumberArgument{"iterations", iterations, "", &Argon2Params::iterations},
           NumberArgument{"parallelism", parallelism, "", &Argon2Params::parallelism},
       }) {
    auto value = bounded_uint(args, key, bounds, unit, command);
    if (!value) return Error{value.error()};
    request.params.*field = *value;
  }
  // Only an absent key gets the default; a null counts as present and goes through bounded_uint.
  if (args.contains("length")) {
    auto value = bounded_uint(args, "length", length, " bytes", command);
    if (!value) return Error{value.error()};
    request.params.length = *value;
  } else {
    request.params.length = default_length;
  }

  struct BytesArgument {
    std::string_view key;
    Bounds bounds;
    bool required;
    SecretBytes Argon2Request::*field;
  };
  for (const auto& [key, bounds, required, field] : {
           BytesArgument{"salt", salt_bytes, true, &Argon2Request::salt},
           BytesArgument{"password", password_bytes, true, &Argon2Request::password},
           BytesArgument{"secret", extra_bytes, false, &Argon2Request::secret},
           BytesArgument{"associatedData", extra_bytes, false, &Argon2Request::associated_data},
       }) {
    auto bytes =
        required ? required_base64(args, key, bounds, command) : optional_base64(args, key, bounds, command);
    if (!bytes) return Error{bytes.error()};
    // Moved, so the request takes over the decoded bytes without another copy.
    request.*field = std::move(*bytes);
  }
  return request;
}

}  // namespace lockwell::kdf
