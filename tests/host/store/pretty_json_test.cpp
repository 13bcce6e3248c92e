/*
 * Compares the text that to_pretty_json writes for a map with exact expected bytes, and parses it
 * again to show that no value was changed. A second group of tests moves special and invalid byte
 * sequences through a long text, to reach each position of a block-wise scan. The last group
 * expects an error, with one message for keys and another for values, when a string is not valid
 * UTF-8.
 */
#include "host/store/pretty_json.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <cstdint>
#include <limits>

#include "store/test_support.hpp"

namespace {

using lockwell::testing::PrintTo;

using boost::json::object;

struct FormatCase {
  const char* name;
  object map;
  std::string bytes;
};

class PrettyJson : public testing::TestWithParam<FormatCase> {};

TEST_P(PrettyJson, WritesTheExactBytesAndReadsBackTheSameMap) {
  auto text = lockwell::to_pretty_json(GetParam().map);
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(*text, GetParam().bytes);
  // Boost.JSON compares objects without regard to key order, so this check covers the values,
  // while the byte comparison above also holds the order.
  EXPECT_EQ(boost::json::parse(*text), boost::json::value(GetParam().map));
}

// Each level indents by two spaces, but an empty object or array stays on one line as {} or [].
// The number 1.5 is written as 1.5E0. Characters beyond ASCII and the byte 0x7F pass through as
// they are, while control characters below 0x20 are escaped. The NUL is appended separately
// because a string built from a literal would end at it.
INSTANTIATE_TEST_SUITE_P(
    Maps, PrettyJson,
    testing::Values(
        FormatCase{"Empty", {}, "{}"},
        FormatCase{"OneText", {{"vault_salt", "abc"}}, "{\n  \"vault_salt\": \"abc\"\n}"},
        FormatCase{"Scalars",
                   {{"t", true}, {"f", false}, {"n", nullptr}, {"d", 1.5}},
                   "{\n  \"t\": true,\n  \"f\": false,\n  \"n\": null,\n  \"d\": 1.5E0\n}"},
        FormatCase{
            "Nested",
            {{"o", {{"list", {1, {{"deep", nullptr}}}}, {"empty", object{}}, {"none", boost::json::array{}}}},
             {"last", 2}},
            "{\n"
            "  \"o\": {\n"
            "    \"list\": [\n"
            "      1,\n"
            "      {\n"
            "        \"deep\": null\n"
            "      }\n"
            "    ],\n"
            "    \"empty\": {},\n"
            "    \"none\": []\n"
            "  },\n"
            "  \"last\": 2\n"
            "}"},
        FormatCase{"NonAsciiAsUtf8",
                   {{"clé", "pässwörd ключ 🔑 \xEF\xBF\xBF \xF4\x8F\xBF\xBF"}},
                   "{\n  \"clé\": \"pässwörd ключ 🔑 \xEF\xBF\xBF \xF4\x8F\xBF\xBF\"\n}"},
        FormatCase{"EscapesOnlyWhatJsonRequires",
                   {{"q\"k", std::string("a\"b\\c/\b\f\n\r\t\x01\x1f\x7f") + '\0'}},
                   "{\n  \"q\\\"k\": \"a\\\"b\\\\c/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\\u0000\"\n}"},
        FormatCase{"SixtyFourBitIntegers",
                   {{"min", std::numeric_limits<std::int64_t>::min()},
                    {"max", std::numeric_limits<std::int64_t>::max()},
                    {"umax", std::numeric_limits<std::uint64_t>::max()},
                    {"zero", 0}},
                   "{\n  \"min\": -9223372036854775808,\n  \"max\": 9223372036854775807,\n"
                   "  \"umax\": 18446744073709551615,\n  \"zero\": 0\n}"}),
    lockwell::testing::CaseName());

// Long texts are scanned eight bytes at a time: whatever falls anywhere in a block, or in the
// bytes after the last whole block, is escaped or refused as it would be on its own.
TEST(PrettyJsonLongTexts, HandleEveryByteWhereverItFalls) {
  // Quote, backslash, newline, NUL and 0x1F need escaping; 0x7F, the space and the two multi-byte
  // characters do not. The NUL is built by count, since "\0" alone would give an empty string.
  const std::string specials[] = {"\"", "\\", "\n", std::string(1, '\0'), "\x1f", "\x7f", " ", "é", "🔑"};
  for (const auto& special : specials) {
    // 27 letters are three whole blocks of eight and three bytes over, so the position runs
    // through every place in a block and through the tail.
    for (std::size_t at = 0; at < 27; ++at) {
      std::string text(27, 'a');
      // One letter is replaced by the whole sequence, so the text may grow. The four-byte
      // character at position 5 fills bytes 5 to 8 and crosses the first block edge, counted from
      // the start of the text.
      text.replace(at, 1, special);
      const object map{{"k", text}};
      auto written = lockwell::to_pretty_json(map);
      ASSERT_TRUE(written) << written.error();
      EXPECT_EQ(boost::json::parse(*written), boost::json::value(map)) << "at " << at;
    }
  }
  // In order: a byte UTF-8 never uses, a continuation byte without a lead, an overlong form, and a
  // three-byte character missing its last byte. The last is followed by a letter, except at
  // position 26, where the text ends.
  for (const char* bad : {"\xFF", "\x80", "\xC0\xAF", "\xE2\x82"}) {
    for (std::size_t at = 0; at < 27; ++at) {
      std::string text(27, 'a');
      text.replace(at, 1, bad);
      auto written = lockwell::to_pretty_json(object{{"k", text}});
      ASSERT_FALSE(written) << "at " << at;
      EXPECT_EQ(written.error(), "Failed to serialize store. A text value is not valid UTF-8.");
    }
  }
}

struct BadTextCase {
  const char* name;
  object map;
  const char* error;
};

class PrettyJsonRefuses : public testing::TestWithParam<BadTextCase> {};

TEST_P(PrettyJsonRefuses, TextsThatAreNotUtf8) {
  auto text = lockwell::to_pretty_json(GetParam().map);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), GetParam().error);
}

constexpr const char* bad_key = "Failed to serialize store. A key is not valid UTF-8.";
constexpr const char* bad_text = "Failed to serialize store. A text value is not valid UTF-8.";

// "\xED\xA0\x80" would decode to U+D800, a surrogate, and "\xF4\x90\x80\x80" to 0x110000, one past
// the last code point. The two nested cases show that depth changes neither the check nor the
// message.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, PrettyJsonRefuses,
    testing::Values(BadTextCase{"StrayByteInKey", {{"k\xFF", 1}}, bad_key},
                    BadTextCase{"Overlong", {{"k", "\xC0\xAF"}}, bad_text},
                    BadTextCase{"Surrogate", {{"k", "\xED\xA0\x80"}}, bad_text},
                    BadTextCase{"AboveLastCodePoint", {{"k", "\xF4\x90\x80\x80"}}, bad_text},
                    BadTextCase{"CutShort", {{"k", "ok \xE2\x82"}}, bad_text},
                    BadTextCase{"LoneContinuation", {{"k", "\x80"}}, bad_text},
                    BadTextCase{"DeepInsideAnArray", {{"k", {1, {{"x", {"\xFE"}}}}}}, bad_text},
                    BadTextCase{"NestedKey", {{"k", {{"\xE0\x80\x80", 1}}}}, bad_key}),
    lockwell::testing::CaseName());

}  // namespace
