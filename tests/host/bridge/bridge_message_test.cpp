#include "host/bridge/bridge_message.hpp"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(BridgeMessage, AcceptsAWellFormedCallWithTheKey) {
  auto call = lockwell::parse_bridge_call(
      R"({"key":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef","cmd":"plugin:store|get","args":{"rid":1,"key":"k"}})",
      key);
  ASSERT_TRUE(call.ok()) << call.error();
  EXPECT_EQ(call->cmd, "plugin:store|get");
  EXPECT_EQ(call->args.at("rid").as_int64(), 1);
}

TEST(BridgeMessage, MissingArgsMeanAnEmptyObject) {
  auto call =
      lockwell::parse_bridge_call(std::string(R"({"key":")") + std::string(key) + R"(","cmd":"x"})", key);
  ASSERT_TRUE(call.ok());
  EXPECT_TRUE(call->args.empty());
}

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

TEST(BridgeMessage, RunKeysAreLongAndFresh) {
  const auto a = lockwell::make_run_key();
  const auto b = lockwell::make_run_key();
  EXPECT_EQ(a.size(), 64U);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

}  // namespace
