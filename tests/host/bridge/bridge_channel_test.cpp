#include "host/bridge/bridge_channel.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/bridge/bridge_message.hpp"
#include "host/bridge/injected_script.hpp"

namespace {

using lockwell::BridgeChannel;
using lockwell::platform::PageRequest;

const std::string key(64, 'k');

// The bridge's side of the web view, without one: what reaches the services, and what each
// request is answered with.
class BridgeChannelTest : public testing::Test {
 protected:
  BridgeChannel channel{key,
                        {
                            .on_call =
                                [this](std::string call, lockwell::platform::Respond respond) {
                                  calls.push_back(call);
                                  respond("answer to " + call);
                                },
                            .on_page_load = [this] { ++loads; },
                            .on_web_process_ended = [this](std::string_view why) { ended = why; },
                        }};
  std::vector<std::string> calls;
  int loads = 0;
  std::optional<std::string> ended;

  std::unique_ptr<PageRequest> arrive() {
    auto request = channel.request(lockwell::call_request_path);
    EXPECT_NE(request, nullptr);
    return request;
  }

  // As the web view does it: the body taken on a worker, the answer asked for on this thread.
  static std::string answer(std::unique_ptr<PageRequest> request, std::string body) {
    std::thread worker([&] { request->take(std::move(body)); });
    worker.join();
    std::optional<std::string> answered;
    request->answer([&](std::string text) { answered = std::move(text); });
    EXPECT_TRUE(answered.has_value());
    return answered.value_or("(no answer)");
  }
};

TEST_F(BridgeChannelTest, HandsScriptMessagesOnAsTheyCame) {
  std::optional<std::string> answered;
  channel.message("any text", [&](std::string text) { answered = std::move(text); });
  EXPECT_EQ(calls, std::vector<std::string>{"any text"});
  EXPECT_EQ(answered, "answer to any text");
}

TEST_F(BridgeChannelTest, TakesOnlyTheCallPathWithTheCallLimits) {
  EXPECT_EQ(channel.request("/index.html"), nullptr);
  EXPECT_EQ(channel.request("/"), nullptr);
  auto request = arrive();
  EXPECT_EQ(request->body_limit(), lockwell::call_text_limit);
  EXPECT_EQ(request->usual_body_size(), lockwell::call_part_chars);
}

TEST_F(BridgeChannelTest, AnswersPartsWithNothingUntilTheLastCarriesTheCallsAnswer) {
  // Sent side by side, they may arrive in any order.
  auto second = arrive();
  auto first = arrive();
  EXPECT_EQ(answer(std::move(second), key + ".1,1,world\"}"), "");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(answer(std::move(first), key + "+1,0,{\"hello "), "answer to {\"hello world\"}");
  EXPECT_EQ(calls, std::vector<std::string>{"{\"hello world\"}"});
}

TEST_F(BridgeChannelTest, RefusesAPartWithoutTheKeyWithAnErrorReply) {
  EXPECT_EQ(answer(arrive(), std::string(64, 'x') + ".1,0,{}"),
            lockwell::error_reply_text(lockwell::call_refused.message));
  EXPECT_TRUE(calls.empty());
}

TEST_F(BridgeChannelTest, APageLoadOrAnEndedWebProcessDropsTheOldPagesParts) {
  auto before_load = arrive();
  auto kept = arrive();
  EXPECT_EQ(answer(std::move(kept), key + "+1,0,{"), "");
  channel.page_loaded();
  EXPECT_EQ(loads, 1);
  // Read while the page reloaded: it belongs to no call of the new page.
  EXPECT_EQ(answer(std::move(before_load), key + ".1,1,}"),
            lockwell::error_reply_text(lockwell::call_refused.message));
  // The new page numbers its calls afresh; the old page's first part is gone.
  EXPECT_EQ(answer(arrive(), key + "+1,0,["), "");
  auto before_end = arrive();
  channel.web_process_ended("crashed");
  EXPECT_EQ(ended, "crashed");
  EXPECT_EQ(answer(std::move(before_end), key + ".1,1,]"),
            lockwell::error_reply_text(lockwell::call_refused.message));
  EXPECT_EQ(answer(arrive(), key + ".1,0,[]"), "answer to []");
  EXPECT_EQ(calls, std::vector<std::string>{"[]"});
}

}  // namespace
