#include "host/bridge/call_parts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string refused = "Call refused: it does not come from this application's page";
const std::string too_large = "Call refused: it is too large";

// Part `index` of large call `call`; `last` on the call's final part.
std::string more(int call, int index, const std::string& piece) {
  return key + "+" + std::to_string(call) + "," + std::to_string(index) + "," + piece;
}
std::string last(int call, int index, const std::string& piece) {
  return key + "." + std::to_string(call) + "," + std::to_string(index) + "," + piece;
}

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

TEST_P(CallPartsTest, JoinsOnlyKeyedPartsInTheirPlaces) {
  lockwell::CallParts parts(key, 12);
  for (const auto& step : GetParam().steps) {
    auto taken = parts.take(step.part, parts.generation());
    if (!step.error.empty()) {
      ASSERT_FALSE(taken.ok()) << step.part;
      EXPECT_EQ(taken.error(), step.error);
    } else {
      ASSERT_TRUE(taken.ok()) << step.part << ": " << taken.error();
      EXPECT_EQ(taken->value_or(""), step.call) << step.part;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallPartsTest,
    testing::Values(
        PartsCase{"OneLastPart", {{last(1, 0, R"({"a":1})"), R"({"a":1})", ""}}},
        PartsCase{
            "PartsInOrder",
            {{more(1, 0, "{\"a"), "", ""}, {more(1, 1, "\":"), "", ""}, {last(1, 2, "1}"), "{\"a\":1}", ""}}},
        // Each part is read on a worker of its own, so the last may come first.
        PartsCase{
            "PartsInAnyOrder",
            {{last(1, 2, "1}"), "", ""}, {more(1, 0, "{\"a"), "", ""}, {more(1, 1, "\":"), "{\"a\":1}", ""}}},
        PartsCase{"EmptyPieces", {{more(1, 0, ""), "", ""}, {last(1, 1, "x"), "x", ""}}},
        PartsCase{"NothingCarriesOverToTheNextCall",
                  {{more(1, 0, "ab"), "", ""}, {last(1, 1, "c"), "abc", ""}, {last(2, 0, "d"), "d", ""}}},
        // Something posted without the key, even made to look like a call or a part, goes nowhere
        // and leaves the call it came between as it was.
        PartsCase{"WithoutTheKey",
                  {{more(1, 0, "ab"), "", ""},
                   {"{\"key\":\"x\"}", "", refused},
                   {"+1,1,cd", "", refused},
                   {last(1, 1, "e"), "abe", ""}}},
        PartsCase{"AWrongKey",
                  {{"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeF.1,0,x", "", refused}}},
        PartsCase{"AShortKey", {{"0123.1,0,x", "", refused}}}, PartsCase{"OnlyTheKey", {{key, "", refused}}},
        // A keyed part that can't be read ends the call being gathered: its later parts go nowhere.
        PartsCase{
            "AnUnknownFlag",
            {{more(1, 0, "ab"), "", ""}, {key + "-1,1,c", "", refused}, {last(1, 1, "d"), "", refused}}},
        PartsCase{"NoNumbers",
                  {{more(1, 0, "ab"), "", ""}, {key + ".c", "", refused}, {last(2, 0, "d"), "d", ""}}},
        PartsCase{"CallZero", {{last(0, 0, "x"), "", refused}}},
        PartsCase{"AnIndexPastAnyCall",
                  {{last(1, lockwell::CallParts::max_parts, "x"), "", refused},
                   {last(1, lockwell::CallParts::max_parts - 1, "x"), "", ""}}},
        PartsCase{
            "TheSameIndexTwice",
            {{more(1, 0, "ab"), "", ""}, {more(1, 0, "ab"), "", refused}, {last(1, 1, "c"), "", refused}}},
        PartsCase{"TwoLastParts", {{last(1, 2, "a"), "", ""}, {last(1, 3, "b"), "", refused}}},
        PartsCase{
            "APartAfterTheLast",
            {{last(1, 1, "a"), "", ""}, {more(1, 1, "b"), "", refused}, {more(1, 0, "c"), "", refused}}},
        PartsCase{"ALastPartBeforeOthers", {{more(1, 3, "a"), "", ""}, {last(1, 2, "b"), "", refused}}},
        // The page starts a large call only once the one before has been answered in full.
        PartsCase{"ALaterCallEndsAnUnfinishedOne",
                  {{more(1, 0, "ab"), "", ""},
                   {last(2, 0, "new"), "new", ""},
                   {last(1, 1, "c"), "", refused},
                   {last(2, 0, "again"), "", refused}}},
        PartsCase{"UpToTheLimit",
                  {{more(1, 0, "123456"), "", ""}, {last(1, 1, "789012"), "123456789012", ""}}},
        PartsCase{"PastTheLimit",
                  {{more(1, 0, "123456"), "", ""},
                   {last(1, 2, "7890123"), "", too_large},
                   {more(1, 1, "x"), "", too_large},
                   {last(2, 0, "x"), "x", ""}}}),
    [](const testing::TestParamInfo<PartsCase>& param) { return param.param.name; });

TEST(CallParts, ClearingForgetsTheGatheredPiecesAndTheCallNumbers) {
  lockwell::CallParts parts(key, 100);
  ASSERT_TRUE(parts.take(more(5, 0, "old"), parts.generation()).ok());
  parts.clear();
  auto taken = parts.take(last(1, 0, "new"), parts.generation());
  ASSERT_TRUE(taken.ok()) << taken.error();
  EXPECT_EQ(**taken, "new");
}

// A part of the page before a reload may still be read on a worker once the new page has started.
TEST(CallParts, APartSentBeforeAReloadChangesNothingAfterIt) {
  lockwell::CallParts parts(key, 100);
  const auto before = parts.generation();
  ASSERT_TRUE(parts.take(more(1, 0, "old"), before).ok());
  parts.clear();
  ASSERT_TRUE(parts.take(more(1, 0, "new "), parts.generation()).ok());

  auto stale = parts.take(more(7, 1, "stale"), before);
  ASSERT_FALSE(stale.ok());
  EXPECT_EQ(stale.error(), refused);
  auto taken = parts.take(last(1, 1, "call"), parts.generation());
  ASSERT_TRUE(taken.ok()) << taken.error();
  EXPECT_EQ(**taken, "new call");
}

}  // namespace
