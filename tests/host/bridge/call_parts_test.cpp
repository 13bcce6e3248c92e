#include "host/bridge/call_parts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string refused = "Call refused: it does not come from this application's page";

std::string more(const std::string& piece) { return key + "+" + piece; }
std::string last(const std::string& piece) { return key + "." + piece; }

struct Step {
  std::string part;
  // What taking it gives: the call text, "" for "wait for more", or the error.
  std::string call;
  std::string error;
};

struct PartsCase {
  const char* name;
  std::vector<Step> steps;
};

class CallPartsTest : public testing::TestWithParam<PartsCase> {};

TEST_P(CallPartsTest, JoinsOnlyKeyedPartsInOrder) {
  lockwell::CallParts parts(key, 12);
  for (const auto& step : GetParam().steps) {
    auto taken = parts.take(step.part);
    if (!step.error.empty()) {
      ASSERT_FALSE(taken.ok()) << step.part;
      EXPECT_EQ(taken.error(), step.error);
    } else {
      ASSERT_TRUE(taken.ok()) << taken.error();
      EXPECT_EQ(taken->value_or(""), step.call) << step.part;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallPartsTest,
    testing::Values(
        PartsCase{"OneLastPart", {{last(R"({"a":1})"), R"({"a":1})", ""}}},
        PartsCase{"PartsInOrder",
                  {{more("{\"a"), "", ""}, {more("\":"), "", ""}, {last("1}"), "{\"a\":1}", ""}}},
        PartsCase{"EmptyPieces", {{more(""), "", ""}, {last("x"), "x", ""}}},
        PartsCase{"NothingCarriesOverToTheNextCall",
                  {{more("ab"), "", ""}, {last("c"), "abc", ""}, {last("d"), "d", ""}}},
        // Something posted without the key, even made to look like a call or a part, goes nowhere
        // and leaves the call it came between as it was.
        PartsCase{"WithoutTheKey",
                  {{more("ab"), "", ""},
                   {"{\"key\":\"x\"}", "", refused},
                   {"+cd", "", refused},
                   {last("e"), "abe", ""}}},
        PartsCase{"AWrongKey",
                  {{"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeF.x", "", refused}}},
        PartsCase{"AShortKey", {{"0123.x", "", refused}}}, PartsCase{"OnlyTheKey", {{key, "", refused}}},
        PartsCase{"AnUnknownFlag", {{more("ab"), "", ""}, {key + "-c", "", refused}, {last("d"), "d", ""}}},
        PartsCase{"UpToTheLimit", {{more("123456"), "", ""}, {last("789012"), "123456789012", ""}}},
        PartsCase{"PastTheLimit",
                  {{more("123456"), "", ""},
                   {last("7890123"), "", "Call refused: it is too large"},
                   {last("x"), "x", ""}}}),
    [](const testing::TestParamInfo<PartsCase>& param) { return param.param.name; });

TEST(CallParts, ClearingForgetsTheGatheredPieces) {
  lockwell::CallParts parts(key, 100);
  ASSERT_TRUE(parts.take(more("old")).ok());
  parts.clear();
  auto taken = parts.take(last("new"));
  ASSERT_TRUE(taken.ok());
  EXPECT_EQ(**taken, "new");
}

}  // namespace
