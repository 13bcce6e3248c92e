/*
 * Calls the page's sync commands by name and checks their results, their exact error texts and
 * what they leave behind. The fixture registers them on a fake network table, a vault and a
 * consent of its own, so a test prepares those members, makes a call and looks at them again.
 * Decisions on held syncs travel through the fixture's io_context and arrive only when a test
 * polls it. One test takes the longer way from a phone's body through the bridge's parser to the
 * vault, to show that the depth limits of the two fit together.
 */
#include "host/sync/sync_commands.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <boost/asio/io_context.hpp>

#include <optional>
#include <string>

#include "fake_network_tables.hpp"
#include "host/bridge/bridge_message.hpp"
#include "host/bridge/json_depth.hpp"
#include "host/sync/json_body.hpp"
#include "recording_sink.hpp"

namespace {

using lockwell::HostCommands;
using lockwell::sync::SharedVault;

class SyncCommands : public ::testing::Test {
 protected:
  SyncCommands() { lockwell::sync::register_sync_commands(commands, vault, consent, tables); }

  lockwell::Result<boost::json::value> call(std::string_view name, const char* args) {
    const auto* command = commands.find(name);
    // A name that was not registered becomes a failed result, so the test reports it and does not
    // dereference null.
    if (!command) return lockwell::fail("no such command");
    // `args` must be the text of a JSON object; as_object() throws on anything else.
    return (*command)(boost::json::parse(args).as_object());
  }

  lockwell::testing::FakeNetworkTables tables;
  SharedVault vault;
  // Declared before the consent and so destroyed after it, because the consent's timer runs on
  // this context.
  boost::asio::io_context io;
  lockwell::testing::RecordingSink events;
  lockwell::sync::SyncConsent consent{events};
  HostCommands commands;
};

TEST_F(SyncCommands, ConnectionStringNamesTheChosenAddressAndPort8080) {
  // The route points to adapter 2, so its address is chosen although the loopback adapter stands
  // first in the list.
  tables.routes = {2};
  tables.adapters = {{1, {"127.0.0.1"}}, {2, {"192.168.1.20"}}};
  const auto result = call("get_sync_connection_string", "{}");
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(*result, boost::json::value("http://192.168.1.20:8080"));
}

TEST_F(SyncCommands, ConnectionStringIsComputedAfreshOnEveryCall) {
  tables.routes = {2};
  tables.adapters = {{2, {"192.168.1.20"}}};
  ASSERT_TRUE(call("get_sync_connection_string", "{}").ok());
  // Only the table changes between the two calls; an address remembered from the first would still
  // read 192.168.1.20.
  tables.adapters = {{2, {"10.0.0.7"}}};
  EXPECT_EQ(*call("get_sync_connection_string", "{}"), boost::json::value("http://10.0.0.7:8080"));
}

TEST_F(SyncCommands, ConnectionStringFailureCarriesTheReason) {
  // Nothing has been put into the tables yet, which is reported as an address that was not found.
  // The second half makes the lookup itself fail, and the system's reason then follows on a line
  // of its own.
  const auto unplugged = call("get_sync_connection_string", "{}");
  ASSERT_FALSE(unplugged.ok());
  EXPECT_EQ(
      unplugged.error(),
      "Could not get local IP: The Local IP Address wasn't available in the network interfaces list/table");

  tables.route_failure = "Permission denied";
  const auto failed = call("get_sync_connection_string", "{}");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(),
            "Could not get local IP: An error occurred executing the underlying strategy error.\nPermission "
            "denied");
}

TEST_F(SyncCommands, SeedingReplacesTheSharedVaultWhateverItsForm) {
  // One vault takes all three values in turn, so each must fully replace the one before. A vault
  // that is null counts as given, unlike a missing key.
  for (const char* seeded : {R"([{"id":"a","created_at":1700000000123}])", "null", R"({"not":"an array"})"}) {
    const auto result = call("seed_desktop_vault", (std::string(R"({"vault":)") + seeded + "}").c_str());
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result->is_null());
    EXPECT_EQ(vault.snapshot()->value, boost::json::parse(seeded));
  }
}

TEST_F(SyncCommands, SeedingWithoutVaultIsRefusedAndChangesNothing) {
  // Seeds something other than the initial empty array, so that a vault wrongly cleared by the
  // refused call would show.
  ASSERT_TRUE(call("seed_desktop_vault", R"({"vault":[1]})").ok());
  const auto result = call("seed_desktop_vault", R"({"items":[2]})");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(),
            "invalid args `vault` for command `seed_desktop_vault`: command seed_desktop_vault missing "
            "required key "
            "vault");
  EXPECT_EQ(vault.snapshot()->value, boost::json::parse("[1]"));
}

TEST_F(SyncCommands, ResetOnPageLoadForgetsTheSeededVault) {
  EXPECT_EQ(vault.snapshot()->value, boost::json::parse("[]"));
  ASSERT_TRUE(call("seed_desktop_vault", R"({"vault":[{"id":"a"}]})").ok());
  vault.reset();
  EXPECT_EQ(vault.snapshot()->value, boost::json::parse("[]"));
}

// A sync body nesting exactly `depth` levels, the deepest of them inside one item.
std::string items_nested(std::size_t depth) {
  // `depth` must be at least 3, or this unsigned subtraction wraps round. For a depth of 5, two
  // brackets nest inside the three fixed levels.
  const auto inner = depth - 3;  // the body, its items and the item
  return R"({"items":[{"id":"deep","note":)" + std::string(inner, '[') + std::string(inner, ']') + "}]}";
}

// The page seeds back what phones sent; a body the service took must not make that call unreadable.
TEST_F(SyncCommands, TheDeepestBodyTheServiceAcceptsCanBeSeededBack) {
  // One level more is refused, which proves that the body accepted next really is the deepest.
  ASSERT_FALSE(lockwell::sync::parse_json_body(items_nested(lockwell::max_value_depth + 1)).ok());
  const auto body = lockwell::sync::parse_json_body(items_nested(lockwell::max_value_depth));
  ASSERT_TRUE(body.ok()) << body.error();

  const std::string key(64, 'k');
  // The message and its `args` object put two more levels around the vault, so the bridge's parser
  // has to accept text that nests two deeper than the body's limit.
  const auto text = boost::json::serialize(boost::json::object{
      {"key", key}, {"cmd", "seed_desktop_vault"}, {"args", boost::json::object{{"vault", *body}}}});
  const auto seed = lockwell::parse_bridge_call(text, key);
  ASSERT_TRUE(seed.ok()) << seed.error();
  ASSERT_TRUE((*commands.find(seed->cmd))(seed->args).ok());
  EXPECT_EQ(vault.snapshot()->value, *body);
}

// `error` is the complete text expected, not a part of it.
struct BadAnswer {
  const char* name;
  const char* args;
  const char* error;
};

void PrintTo(const BadAnswer& row, std::ostream* out) { *out << row.name; }

class AnswerRefusal : public SyncCommands, public ::testing::WithParamInterface<BadAnswer> {};

// Question 1 is open while the page answers wrongly; it stays open for the right answer.
TEST_P(AnswerRefusal, NamesWhatIsWrongAndLeavesTheQuestionOpen) {
  // Outside a visit the sync would go ahead unasked, and there would be no question to answer
  // wrongly.
  ASSERT_TRUE(call("begin_sync_visit", "{}").ok());
  std::optional<lockwell::sync::SyncConsent::Decision> told;
  // The first question of a new consent has number 1, which the answers here and in the table rely
  // on. A minute is far longer than the test runs, so the question cannot lapse by itself.
  consent.ask(boost::asio::ip::make_address("192.168.1.30"), io.get_executor(), std::chrono::minutes(1),
              [&told](auto decision) { told = decision; });

  const auto result = call("answer_sync_request", GetParam().args);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), GetParam().error);
  // Runs whatever is ready without waiting, so a decision posted by the wrong answer would show in
  // `told`.
  io.poll();
  EXPECT_FALSE(told.has_value());

  ASSERT_TRUE(call("answer_sync_request", R"({"request":1,"allow":true})").ok());
  // A context that has run out of work stays stopped, and poll() would then run nothing until it
  // is restarted.
  io.restart();
  io.poll();
  EXPECT_EQ(told, lockwell::sync::SyncConsent::Decision::go_ahead);
}

// A missing key, a value of the wrong type and a well-formed number that no question has each get
// their own message.
INSTANTIATE_TEST_SUITE_P(
    Args, AnswerRefusal,
    ::testing::Values(
        BadAnswer{"UnknownNumber", R"({"request":2,"allow":true})",
                  "No sync request is waiting with that number"},
        BadAnswer{
            "NoRequest", R"({"allow":true})",
            "invalid args `request` for command `answer_sync_request`: command answer_sync_request missing "
            "required key request"},
        BadAnswer{"RequestAsText", R"({"request":"1","allow":true})",
                  "invalid args `request` for command `answer_sync_request`: invalid type: expected a "
                  "non-negative integer"},
        BadAnswer{"NegativeRequest", R"({"request":-1,"allow":true})",
                  "invalid args `request` for command `answer_sync_request`: invalid type: expected a "
                  "non-negative integer"},
        BadAnswer{
            "NoAllow", R"({"request":1})",
            "invalid args `allow` for command `answer_sync_request`: command answer_sync_request missing "
            "required key allow"},
        BadAnswer{
            "AllowAsText", R"({"request":1,"allow":"yes"})",
            "invalid args `allow` for command `answer_sync_request`: invalid type: expected a boolean"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
