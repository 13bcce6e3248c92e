/*
 * Sends named commands through a Dispatcher and checks who answers and with what text. Host
 * commands come first, even under a plugin name, and need no grant. Other plugin commands must be
 * permitted before the service registered for them is called, and a service that declines gives
 * "not found". Each dispatch must reply exactly once.
 */
#include "host/bridge/dispatcher.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using lockwell::BridgeCall;
using lockwell::Dispatcher;
using lockwell::HostCommands;
using lockwell::Result;
namespace json = boost::json;

// Answers every operation named "ping" and records what reached it.
class RecordingService : public lockwell::PluginService {
 public:
  // Records the command before looking at the operation, so `last_command` shows that a call
  // arrived even when it is declined. Returning false leaves the reply unused, and the dispatcher
  // then has to answer itself.
  bool call(std::string_view command, std::string_view operation, const json::object&,
            lockwell::Reply reply) override {
    last_command = std::string(command);
    if (operation != "ping") return false;
    reply(json::value("pong"));
    return true;
  }
  std::string last_command;
};

// Exactly one of `result` and `error` is set in each row; the test dereferences `error` whenever
// `result` is empty.
struct DispatchCase {
  const char* cmd;
  std::optional<const char*> result;
  std::optional<const char*> error;
};

class DispatchOrder : public testing::TestWithParam<DispatchCase> {
 protected:
  DispatchOrder() {
    host_commands.add("host_echo",
                      [](const json::object&) -> Result<json::value> { return json::value("host"); });
    // A host command shadows nothing in the permission set and needs no grant.
    host_commands.add("plugin:window|set_title",
                      [](const json::object&) -> Result<json::value> { return json::value("host first"); });
    // A command that answers later; the same name added again replaces the earlier kind.
    const auto later = [](const json::object&, lockwell::Reply reply) { reply(json::value("later")); };
    host_commands.add_later("host_later", later);
    // Registered first as an immediate command and then as a later one under the same name. The
    // row expects "later", so adding must replace across both kinds, not keep one entry in each.
    host_commands.add("host_replaced",
                      [](const json::object&) -> Result<json::value> { return json::value("old"); });
    host_commands.add_later("host_replaced", later);
    dispatcher.add_service("window", window);
    dispatcher.add_service("store", store);
  }

  // Turns the callback into a return value. It relies on the reply coming before dispatch()
  // returns, which holds here because the "later" handler also replies at once.
  Result<json::value> dispatch(const char* cmd) {
    std::optional<Result<json::value>> answer;
    dispatcher.dispatch(BridgeCall{cmd, {}}, [&](Result<json::value> r) {
      // Checked before storing, so a second reply fails the test and can't overwrite the first.
      ASSERT_FALSE(answer) << "replied twice";
      answer.emplace(std::move(r));
    });
    EXPECT_TRUE(answer) << "no reply";
    return answer ? std::move(*answer) : Result<json::value>(lockwell::fail("none"));
  }

  HostCommands host_commands;
  RecordingService window;
  RecordingService store;
  // Initialised before the constructor body adds the host commands, so the dispatcher has to look
  // them up at dispatch time. Declared last, it is destroyed before the commands and services.
  Dispatcher dispatcher{host_commands, "main"};
};

TEST_P(DispatchOrder, AnswersOnceWithTheRightTextOrResult) {
  const auto& c = GetParam();
  auto answer = dispatch(c.cmd);
  if (c.result) {
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(answer->as_string(), *c.result);
  } else {
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), *c.error);
  }
}

// "plugin:store|ping" is refused although the service would answer it, which shows that permission
// is checked before the service is called. "plugin:store|keys" passes that check but the service
// declines it, and "plugin:app|version" has no service registered, so both end as "not found".
// "plugin:window" has no operation part and gets the same text. The empty name leaves two spaces
// in its message.
INSTANTIATE_TEST_SUITE_P(
    Names, DispatchOrder,
    testing::Values(
        DispatchCase{"host_echo", "host", std::nullopt}, DispatchCase{"host_later", "later", std::nullopt},
        DispatchCase{"host_replaced", "later", std::nullopt},
        DispatchCase{"plugin:window|set_title", "host first", std::nullopt},
        DispatchCase{"plugin:window|set_size", std::nullopt,
                     "Command plugin:window|set_size not allowed by ACL"},
        DispatchCase{"plugin:tray|new", std::nullopt, "Command plugin:tray|new not allowed by ACL"},
        // Granted, but no service answers it.
        DispatchCase{"plugin:store|ping", std::nullopt, "Command plugin:store|ping not allowed by ACL"},
        DispatchCase{"plugin:store|keys", std::nullopt, "Command plugin:store|keys not found"},
        DispatchCase{"plugin:app|version", std::nullopt, "Command plugin:app|version not found"},
        DispatchCase{"no_such_command", std::nullopt, "Command no_such_command not found"},
        DispatchCase{"plugin:window", std::nullopt, "Command plugin:window not found"},
        DispatchCase{"", std::nullopt, "Command  not found"}));

// The dispatcher's second argument is the window's label. With "other" in place of "main" the call
// is refused even though its service is registered.
TEST(Dispatcher, RefusesGrantedCallsFromAnyOtherWindow) {
  HostCommands none;
  RecordingService window;
  Dispatcher dispatcher{none, "other"};
  dispatcher.add_service("window", window);
  std::string error;
  dispatcher.dispatch(BridgeCall{"plugin:window|minimize", {}},
                      [&](Result<json::value> r) { error = r.error(); });
  EXPECT_EQ(error, "Command plugin:window|minimize not allowed by ACL");
  // The service records each call it gets, even one it declines, so an empty string proves it was
  // never reached.
  EXPECT_TRUE(window.last_command.empty());
}

}  // namespace
