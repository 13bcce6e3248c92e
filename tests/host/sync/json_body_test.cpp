/*
 * Checks the JSON body parser from both sides: refused bodies must give the exact error text with
 * line and column, and accepted ones must give the value Boost's own parser gives. Lines and
 * columns are counted from 1.
 */
#include "host/sync/json_body.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace {

using lockwell::sync::parse_json_body;

struct Refusal {
  const char* body;
  const char* error;
};

class JsonBodyRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(JsonBodyRefusal, NamesTheFirstErrorAndWhereParsingStopped) {
  const auto result = parse_json_body(GetParam().body);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), GetParam().error);
}

// In the tru row the bad word is reported at its first letter: the characters before it fill
// columns 1 to 6, so it is at 7, where counting bytes would give 8 because the accented letter
// takes two. In the [1e308, ...] row the first number still fits a double and is passed over, so
// the error names column 9, where the second begins.
INSTANTIATE_TEST_SUITE_P(
    Bodies, JsonBodyRefusal,
    ::testing::Values(
        Refusal{"", "incomplete JSON at line 1 column 1"},
        Refusal{"\n", "incomplete JSON at line 2 column 1"},
        Refusal{"nul", "incomplete JSON at line 1 column 4"},
        Refusal{"{\n  \"items\": [1,]\n}", "syntax error at line 2 column 15"},
        // Columns count characters, not bytes.
        Refusal{"{\"\xC3\xA9\": tru}", "syntax error at line 1 column 7"},
        Refusal{"[] []", "extra data at line 1 column 4"},
        Refusal{"{\"a\":\"\x01\"}", "syntax error at line 1 column 7"},
        Refusal{"\"\xFF\"", "syntax error at line 1 column 2"},
        // Beyond double range, at any depth: the column is the number's.
        Refusal{R"({"items":[{"id":"x","updated_at":1e999}]})", "number out of range at line 1 column 34"},
        Refusal{"{\"items\": [\n  {\"meta\": {\"n\": [0, -1e400]}}\n]}",
                "number out of range at line 2 column 22"},
        Refusal{"[1e308, 1.797693134862316e308]", "number out of range at line 1 column 9"},
        // The first one out of range, not a string that looks like one.
        Refusal{R"({"1e999": "1e999", "n": [1e400, 2e400]})", "number out of range at line 1 column 26"}));

TEST(JsonBody, AcceptsAnySingleValueWithSurroundingWhitespace) {
  for (const char* body : {"[]", " {\"items\":[]}\n", "null", "\"text\"", "42"}) {
    const auto result = parse_json_body(body);
    ASSERT_TRUE(result.ok()) << body << ": " << result.error();
    EXPECT_EQ(*result, boost::json::parse(body)) << body;
  }
}

TEST(JsonBody, KeepsSixtyFourBitIntegersExact) {
  // The accessors below throw if the number was stored as another kind, so a fallback to double
  // would fail the test. The last value, the largest unsigned 64-bit integer, has no exact double
  // and does not fit a signed integer either.
  const auto result = parse_json_body(R"([1700000000123, -9223372036854775808, 18446744073709551615])");
  ASSERT_TRUE(result.ok());
  const auto& items = result->as_array();
  EXPECT_EQ(items[0].as_int64(), 1700000000123);
  EXPECT_EQ(items[1].as_int64(), INT64_MIN);
  EXPECT_EQ(items[2].as_uint64(), UINT64_MAX);
}

}  // namespace
