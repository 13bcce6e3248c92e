/*
 * Checks the bare Argon2 derivation, without the command's argument checks in front of it. The
 * standard's inputs go straight into derive_argon2 and the resulting tag is compared as hex text,
 * and a salt that is too short shows that a failure in the library comes back as a readable error.
 */
#include "host/kdf/argon2_kdf.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/test_support.hpp"

namespace {

using lockwell::kdf::Argon2Params;
using lockwell::kdf::Argon2Type;
using lockwell::testing::CaseName;
using lockwell::testing::PrintTo;

// Writes the high four bits first, so the byte 0x0d becomes "0d" with its leading zero kept, as in
// the expected tags.
std::string hex(std::span<const unsigned char> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (const auto byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0xf];
  }
  return text;
}

struct VectorCase {
  const char* name;
  Argon2Type type;
  const char* tag;
};

class Rfc9106Vectors : public testing::TestWithParam<VectorCase> {};

// RFC 9106, section 5. Their 32 KiB sit below the command's floor of 8 MiB, so they can only be
// checked here, on the derivation the command calls, and not through the command.
TEST_P(Rfc9106Vectors, GiveTheTagOfTheStandard) {
  // The parentheses matter: (32, 0x01) makes 32 bytes of value 1, where braces would make a vector
  // of just two bytes.
  const std::vector<unsigned char> password(32, 0x01), salt(16, 0x02), secret(8, 0x03),
      associated_data(12, 0x04);
  // With four lanes, 32 KiB is the least memory Argon2 allows, 8 KiB for each lane.
  const Argon2Params params{
      .type = GetParam().type, .memory_kib = 32, .iterations = 3, .parallelism = 4, .length = 32};
  const auto tag = lockwell::kdf::derive_argon2(params, {password, salt, secret, associated_data});
  ASSERT_TRUE(tag) << tag.error();
  EXPECT_EQ(hex(tag->bytes()), GetParam().tag);
}

INSTANTIATE_TEST_SUITE_P(
    Section5, Rfc9106Vectors,
    testing::Values(VectorCase{"Argon2d", Argon2Type::d,
                               "512b391b6f1162975371d30919734294f868e3be3984f3c1a13a4db9fabe4acb"},
                    VectorCase{"Argon2id", Argon2Type::id,
                               "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659"}),
    CaseName{});

TEST(Argon2Failure, IsAnErrorText) {
  const std::vector<unsigned char> salt(4, 0x02);  // the library's own minimum is 8 bytes
  const auto tag =
      lockwell::kdf::derive_argon2({.memory_kib = 32, .iterations = 1, .parallelism = 1},
                                   {.password = {}, .salt = salt, .secret = {}, .associated_data = {}});
  // The memory, 32 KiB for one lane, is above Argon2's minimum, which leaves the 4-byte salt as
  // the reason for the failure.
  ASSERT_FALSE(tag);
  EXPECT_EQ(tag.error(), "Argon2 failed: Salt is too short");
}

}  // namespace
