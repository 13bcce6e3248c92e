/*
 * Checks base64 encoding and decoding against known pairs in both directions, and checks that
 * decoding refuses any listed text that is not the one canonical form.
 */
#include "host/base64.hpp"

#include <gtest/gtest.h>

#include <string>

#include "store/test_support.hpp"

namespace {

using lockwell::testing::CaseName;
using lockwell::testing::PrintTo;

struct TextCase {
  const char* name;
  std::string bytes;
  const char* text;
};

class Base64Vectors : public testing::TestWithParam<TextCase> {};

// Only a view: the string must outlive the span.
std::span<const unsigned char> as_bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// RFC 4648, section 10, and bytes that use the alphabet's last letters.
TEST_P(Base64Vectors, EncodeAndDecodeEachOther) {
  EXPECT_EQ(lockwell::base64::encode(as_bytes(GetParam().bytes)), GetParam().text);
  const auto decoded = lockwell::base64::decode(GetParam().text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::string(decoded->begin(), decoded->end()), GetParam().bytes);
}

// HighBits passes its length because a plain literal would end at the zero byte. Its first three
// bytes split into the values 62, 63, 62, 63, hence "+/+/".
INSTANTIATE_TEST_SUITE_P(
    Rfc4648, Base64Vectors,
    testing::Values(TextCase{"Empty", "", ""}, TextCase{"One", "f", "Zg=="}, TextCase{"Two", "fo", "Zm8="},
                    TextCase{"Three", "foo", "Zm9v"}, TextCase{"Four", "foob", "Zm9vYg=="},
                    TextCase{"Five", "fooba", "Zm9vYmE="}, TextCase{"Six", "foobar", "Zm9vYmFy"},
                    TextCase{"HighBits", std::string("\xfb\xff\xbf\x00", 4), "+/+/AA=="}),
    CaseName{});

class Base64Refusals : public testing::TestWithParam<const char*> {};

TEST_P(Base64Refusals, AreNothing) { EXPECT_FALSE(lockwell::base64::decode(GetParam())); }

// "Zh==" would give the same byte as "Zg==" if its unused low bits were ignored, and "Zm9=" also
// has such a bit set. The others have wrong padding, whitespace or characters outside the
// alphabet.
INSTANTIATE_TEST_SUITE_P(NotCanonical, Base64Refusals,
                         testing::Values("Zg", "Zg=", "Zg===", "Z===", "====", "Zh==", "Zm9=", "Zg==Zg==",
                                         "Zm9v\n", "Zm 9", "Zm-_", "Zm9\xc3"));

}  // namespace
