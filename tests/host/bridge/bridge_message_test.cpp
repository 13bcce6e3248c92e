/*
 * Feeds raw message texts to parse_bridge_call and checks which become a call with a command and
 * arguments, and which error the others get. The key decides first what a sender may learn:
 * without the right one, broken JSON, a wrong type and a missing key all give the same refusal. A
 * keyed call can still fail for its shape or for nesting deeper than max_call_depth. The last test
 * checks the form of the keys made by make_run_key.
 */
#include "host/bridge/bridge_message.hpp"

#include <gtest/gtest.h>

#include "host/bridge/json_depth.hpp"

namespace {

// 64 lowercase hex digits, the same form the run key test expects. Some raw strings below repeat
// it literally, so a change here must be made there too.
constexpr std::string_view key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(BridgeMessage, AcceptsAWellFormedCallWithTheKey) {
  auto call = lockwell::parse_bridge_call(
      R"({"key":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef","cmd":"plugin:store|get","args":{"rid":1,"key":"k"}})",
      key);
  ASSERT_TRUE(call.ok()) << call.error();
  EXPECT_EQ(call->cmd, "plugin:store|get");
  EXPECT_EQ(call->args.at("rid").as_int64(), 1);
}

// A call may leave out "args", and handlers then still get an object they can look into. An "args"
// of another type is refused instead, as the malformed calls below show.
TEST(BridgeMessage, MissingArgsMeanAnEmptyObject) {
  auto call =
      lockwell::parse_bridge_call(std::string(R"({"key":")") + std::string(key) + R"(","cmd":"x"})", key);
  ASSERT_TRUE(call.ok());
  EXPECT_TRUE(call->args.empty());
}

// The third text differs from the key only in its last digit, F for f, so the comparison must
// respect case. The fourth is a correct prefix of 16 digits, which must not be enough.
TEST(BridgeMessage, RefusesEveryMessageWithoutTheRightKey) {
  const std::string refused = "Call refused: it does not come from this application's page";
  for (const char* text : {
           R"({"cmd":"plugin:window|close","args":{"label":"main"}})",
           R"({"key":"","cmd":"plugin:window|close"})",
           R"({"key":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeF","cmd":"x"})",
           R"({"key":"0123456789abcdef","cmd":"x"})",
           R"({"key":7,"cmd":"x"})",
           R"(["0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef","x"])",
           "not json",
           "",
       }) {
    auto call = lockwell::parse_bridge_call(text, key);
    ASSERT_FALSE(call.ok()) << text;
    EXPECT_EQ(call.error(), refused) << text;
  }
}

TEST(BridgeMessage, RefusesMalformedCallsThatCarryTheKey) {
  const std::string prefix = std::string(R"({"key":")") + std::string(key) + "\",";
  EXPECT_FALSE(lockwell::parse_bridge_call(prefix + R"("cmd":5})", key).ok());
  EXPECT_FALSE(lockwell::parse_bridge_call(prefix + R"("cmd":"x","args":[1]})", key).ok());
}

// A call whose text nests `depth` levels: the message, its args, and arrays in `vault`.
std::string call_nested(std::size_t depth, std::string_view with_key) {
  // The message object and its args object are two of the levels, so a depth of 5 leaves three
  // arrays, "[[[]]]". The depth must be at least 2, or this unsigned subtraction wraps around.
  const auto arrays = depth - 2;
  return R"({"cmd":"seed_desktop_vault",)" + std::string(with_key) + R"("args":{"vault":)" +
         std::string(arrays, '[') + std::string(arrays, ']') + "}}";
}

struct DepthCase {
  const char* name;
  std::size_t depth;
  bool keyed;
  const char* error;  // empty when the call is accepted
};

// Found by GoogleTest through the argument's type, so a failure prints the row's name.
void PrintTo(const DepthCase& row, std::ostream* out) { *out << row.name; }

class CallDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(CallDepth, IsAcceptedUpToTheLimitAndRefusedPastItSayingWhy) {
  const auto& c = GetParam();
  // Either a complete member with its trailing comma or nothing, so the text stays valid JSON in
  // both cases and only the key is missing.
  const auto key_member = c.keyed ? R"("key":")" + std::string(key) + "\"," : std::string();
  const auto call = lockwell::parse_bridge_call(call_nested(c.depth, key_member), key);
  if (std::string_view(c.error).empty()) {
    ASSERT_TRUE(call.ok()) << call.error();
    EXPECT_EQ(call->cmd, "seed_desktop_vault");
  } else {
    ASSERT_FALSE(call.ok());
    EXPECT_EQ(call.error(), c.error);
  }
}

// The limit itself is still accepted and one level more is refused. The row without the key stays
// within the limit, so its refusal can come only from the key.
INSTANTIATE_TEST_SUITE_P(
    Depths, CallDepth,
    ::testing::Values(DepthCase{"AtTheLimit", lockwell::max_call_depth, true, ""},
                      DepthCase{"OnePastTheLimit", lockwell::max_call_depth + 1, true,
                                "Call refused: it is nested too deeply"},
                      DepthCase{"FarPastTheLimit", 100000, true, "Call refused: it is nested too deeply"},
                      DepthCase{"WithoutTheKeyAtTheLimit", lockwell::max_call_depth, false,
                                "Call refused: it does not come from this application's page"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(BridgeMessage, RunKeysAreLongAndFresh) {
  const auto a = lockwell::make_run_key();
  const auto b = lockwell::make_run_key();
  EXPECT_EQ(a.size(), 64U);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

}  // namespace
