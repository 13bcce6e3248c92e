/*
 * Checks the exact text that sorted_json produces from a parsed JSON value. Most cases are pairs
 * of input and expected output: the input goes through Boost.JSON's parser first, so its spacing
 * and number spelling are already gone when sorted_json sees it. Numbers also get tests of their
 * own, since a double must read back unchanged and a value that is not finite needs a substitute.
 */
#include "host/sync/sorted_json.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <charconv>
#include <limits>

namespace {

using lockwell::sync::sorted_json;

struct Case {
  const char* input;
  const char* output;
};

class SortedJson : public ::testing::TestWithParam<Case> {};

TEST_P(SortedJson, WritesCompactWithKeysInByteOrder) {
  EXPECT_EQ(sorted_json(boost::json::parse(GetParam().input)), GetParam().output);
}

// Integers at both 64-bit limits keep every digit, which a detour through double would lose.
// Doubles drop a needless fraction, so 3.0 becomes 3, and exponents have a sign and at least two
// digits, as in 1e+300 and -1.25e-07. In strings, the slash, U+007F and non-ASCII characters stay
// unescaped.
INSTANTIATE_TEST_SUITE_P(
    Values, SortedJson,
    ::testing::Values(Case{R"({ "status": "ok", "desktop_items": [], "message": "m" })",
                           R"({"desktop_items":[],"message":"m","status":"ok"})"},
                      // Every depth, objects inside arrays included.
                      Case{R"([{"updated_at": 2, "id": "x", "meta": {"z": 1, "a": {"y": 0, "b": 0}}}])",
                           R"([{"id":"x","meta":{"a":{"b":0,"y":0},"z":1},"updated_at":2}])"},
                      // Byte order: upper case before "_" before lower case, multi-byte UTF-8 after ASCII.
                      Case{R"({"b": 1, "a": 2, "_": 3, "B": 4, "é": 5, "aa": 6})",
                           R"({"B":4,"_":3,"a":2,"aa":6,"b":1,"é":5})"},
                      Case{R"([1700000000123, -9223372036854775808, 18446744073709551615])",
                           R"([1700000000123,-9223372036854775808,18446744073709551615])"},
                      Case{R"([0.5, -1.25e-7, 1e300, 3.0, 0.1])", R"([0.5,-1.25e-07,1e+300,3,0.1])"},
                      Case{R"(["quote \" backslash \\ slash / tab \t nl \n ctl \u0001 del \u007f é ☃"])",
                           "[\"quote \\\" backslash \\\\ slash / tab \\t nl \\n ctl \\u0001 del \x7f "
                           "\xC3\xA9 \xE2\x98\x83\"]"},
                      Case{R"([true, false, null, "", {}, []])", R"([true,false,null,"",{},[]])"}));

TEST(SortedJsonNumbers, DoublesReadBackToTheSameValue) {
  // Includes the smallest and the largest positive finite double, and 1/3, which has no exact
  // decimal form.
  for (const double number : {0.1, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, -2.5e-10}) {
    const auto text = sorted_json(boost::json::value(number));
    // None of the numbers is zero, so text that cannot be read leaves this value behind and fails
    // the comparison.
    double read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    EXPECT_EQ(read, number) << text;
  }
}

// The parser turns a literal beyond double range into infinity, which JSON cannot express.
TEST(SortedJsonNumbers, InfinityIsWrittenAsNull) {
  EXPECT_EQ(sorted_json(boost::json::parse("[1e400, -1e400]")), "[null,null]");
  // JSON has no spelling for NaN, so this value is built directly and not parsed.
  EXPECT_EQ(sorted_json(boost::json::value(std::numeric_limits<double>::quiet_NaN())), "null");
}

}  // namespace
