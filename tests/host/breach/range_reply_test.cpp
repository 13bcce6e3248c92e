/*
 * Runs count_in_range over a table of range replies, all against the same 35-digit suffix, and
 * checks the count it finds or that it fails. The cases separate two outcomes that are easy to
 * confuse: a readable reply that doesn't list the suffix gives 0, while a reply that can't be read
 * gives an error. A row with no count expects the error, and that error's text must not contain
 * the suffix.
 */
#include "host/breach/range_reply.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/test_support.hpp"

namespace {

using lockwell::breach::count_in_range;
using lockwell::testing::CaseName;
using lockwell::testing::PrintTo;

// The rest of SHA-1("password") after its prefix 5BAA6, and a line of another digest.
const std::string suffix = "1E4C9B93F3F0682250B6CF8331B7EE68FD8";
// A well-formed line that never matches the suffix. Replies built from it alone are readable and
// so count as 0.
const std::string other = "0018A45C4D1DEF81644B54AB7F969B88D65:1";

struct ReplyCase {
  const char* name;
  std::string reply;
  std::optional<std::uint64_t> count;  // none: the reply cannot be read
};

class RangeReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(RangeReply, ReadsTheSuffixLinesCount) {
  const auto count = count_in_range(GetParam().reply, suffix);
  // Must stay an ASSERT: if the call succeeded where the row has no count, the comparison below
  // would dereference an empty optional.
  ASSERT_EQ(count.ok(), GetParam().count.has_value()) << (count ? "" : count.error());
  if (count) {
    EXPECT_EQ(*count, *GetParam().count);
  } else {
    // An error text never repeats the reply, which holds the suffix.
    EXPECT_EQ(count.error().find(suffix), std::string::npos);
  }
}

// Zero needs at least one well-formed digest line, so "NotListed" gives 0 but an empty text, a web
// page or a digest of only eight digits fails. Digits are read up to the first other character, so
// "12abc" gives 12, while "many" and "-3" don't begin with a digit and fail. 5000000000 is past
// the 32-bit maximum of 4294967295 and must come back whole; twenty nines don't fit 64 bits and
// must fail, not wrap.
INSTANTIATE_TEST_SUITE_P(
    Replies, RangeReply,
    testing::Values(ReplyCase{"AmongOthers", other + "\r\n" + suffix + ":3730471\r\n", 3730471},
                    ReplyCase{"OnlyLineWithoutLineEnd", suffix + ":1", 1},
                    ReplyCase{"NotListed", other + "\r\n", 0},
                    // The service writes upper case; a lower-case line is some other text.
                    ReplyCase{"LowerCaseIsNoMatch",
                              "4B2C3D1E0F9A8B7C6D5E4F3A2B1C0D9E8F7:2\r\n" +
                                  std::string("1e4c9b93f3f0682250b6cf8331b7ee68fd8:99\r\n"),
                              0},
                    ReplyCase{"BlanksAroundTheParts", "  " + suffix + " :  12 \r\n", 12},
                    ReplyCase{"MoreFieldsAfterTheCount", suffix + ":12:34\r\n", 12},
                    ReplyCase{"TrailingTextAfterDigits", suffix + ":12abc\r\n", 12},
                    ReplyCase{"FirstOfTwoLines", suffix + ":7\r\n" + suffix + ":8\r\n", 7},
                    // The suffix counts only at the start of a line, after blanks.
                    ReplyCase{"OnlyAtLineStart",
                              "A" + suffix + ":5\r\n" + other + ":" + suffix + ":6\r\n\t" + suffix + ":9\r\n",
                              9},
                    ReplyCase{"CommentLineFirst", "# a comment line first\r\n" + other + "\r\n", 0},
                    ReplyCase{"CountBeyondThirtyTwoBits", suffix + ":5000000000\r\n", 5000000000ULL},
                    ReplyCase{"LineWithoutColon", other + "\r\n" + suffix + "\r\n", std::nullopt},
                    ReplyCase{"CountIsNoNumber", suffix + ":many\r\n", std::nullopt},
                    ReplyCase{"NegativeCount", suffix + ":-3\r\n", std::nullopt},
                    ReplyCase{"CountBeyondSixtyFourBits", suffix + ":99999999999999999999\r\n", std::nullopt},
                    ReplyCase{"Empty", "", std::nullopt},
                    ReplyCase{"ProxyPage", "<html><body>Sign in to continue</body></html>", std::nullopt},
                    ReplyCase{"ShortDigestLines", "0018A45C:1\r\n", std::nullopt}),
    CaseName());

}  // namespace
