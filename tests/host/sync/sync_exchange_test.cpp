// What the phone gets back, and what reaches the page, over a real loopback connection.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <string>

#include "fake_network_tables.hpp"
#include "host/sync/sync_commands.hpp"
#include "http_test_client.hpp"
#include "running_service.hpp"

namespace {

using lockwell::testing::raw_request;
using lockwell::testing::RunningService;
using lockwell::testing::TestConnection;

// Drives a running sync service over loopback TCP and checks the exact JSON a phone receives, what
// the page is told, and where the body limit falls. Each test owns a fresh service, and some fill
// its vault first, directly or through the seeding command. No test here opens the sync screen, so
// posts are answered without waiting for a user's approval. The events and printed lines the
// service collects show which bodies got through.
std::string post_sync(std::string_view body) {
  return raw_request("POST", "/sync",
                     {{"Content-Type", "application/json"}, {"Content-Length", std::to_string(body.size())}},
                     body);
}

boost::json::value desktop_items(const lockwell::testing::HttpReply& reply) {
  return boost::json::parse(reply.body).at("desktop_items");
}

// A JSON array of exactly `size` bytes.
std::string json_of_size(std::size_t size) { return "[\"" + std::string(size - 4, 'a') + "\"]"; }

class SyncExchange : public ::testing::Test {
 protected:
  RunningService service;
};

TEST_F(SyncExchange, SeededTimeStampsComeBackAsTheSameIntegersWithKeysSorted) {
  lockwell::HostCommands commands;
  lockwell::testing::FakeNetworkTables tables;
  lockwell::sync::register_sync_commands(commands, service.vault, service.consent, tables);
  // The values probe number handling: 18446744073709551615 is the largest unsigned 64-bit integer,
  // too big for a signed one and rounded by a double, while -1 needs a signed type.
  const auto seeded = boost::json::parse(
      R"({"vault":[{"updated_at":1700000000123,"id":"a","created_at":-1,"big":18446744073709551615,"isDeleted":false}]})");
  ASSERT_TRUE((*commands.find("seed_desktop_vault"))(seeded.as_object()).ok());

  TestConnection phone(service.port());
  const auto reply = phone.exchange(post_sync("[]"));
  ASSERT_TRUE(reply.has_value());
  // Compared as text, because comparing parsed objects would ignore key order: updated_at goes in
  // first and must come out last.
  EXPECT_EQ(reply->body,
            R"({"desktop_items":[{"big":18446744073709551615,"created_at":-1,"id":"a","isDeleted":false,)"
            R"("updated_at":1700000000123}],"message":"Data transferred securely.","status":"success"})");
}

TEST_F(SyncExchange, TwoSyncsInARowGetTheSameItemsAndBothReachThePage) {
  service.vault.replace(boost::json::parse(R"([{"id":"d1"}])"));
  TestConnection phone(service.port());
  const auto first = phone.exchange(post_sync(R"({"items":[{"id":"p1"}]})"));
  const auto second = phone.exchange(post_sync(R"({"items":[{"id":"p2"}]})"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(desktop_items(*first), desktop_items(*second));

  // Both bodies arrive in the order sent, one event per sync, and the output gains one received
  // line for each.
  const auto events = service.events.events();
  ASSERT_EQ(events.size(), 2U);
  EXPECT_EQ(events[0].payload, boost::json::parse(R"({"items":[{"id":"p1"}]})"));
  EXPECT_EQ(events[1].payload, boost::json::parse(R"({"items":[{"id":"p2"}]})"));
  EXPECT_EQ(service.out.str(), std::string(lockwell::testing::listening_line) +
                                   std::string(lockwell::testing::received_line) +
                                   std::string(lockwell::testing::received_line));
}

TEST_F(SyncExchange, ALaterSyncGetsTheLaterSeeding) {
  TestConnection phone(service.port());
  // The vault changes while the connection stays open, so each reply must reflect the vault at the
  // time of that request; after the reset it is an empty array, not an error.
  service.vault.replace(boost::json::parse(R"([{"id":"old"}])"));
  ASSERT_EQ(desktop_items(*phone.exchange(post_sync("[]"))), boost::json::parse(R"([{"id":"old"}])"));
  service.vault.replace(boost::json::parse(R"([{"id":"merged"}])"));
  EXPECT_EQ(desktop_items(*phone.exchange(post_sync("[]"))), boost::json::parse(R"([{"id":"merged"}])"));
  service.vault.reset();
  EXPECT_EQ(desktop_items(*phone.exchange(post_sync("[]"))), boost::json::parse("[]"));
}

struct SizeCase {
  std::size_t size;
  unsigned status;
};

class BodyLimit : public ::testing::TestWithParam<SizeCase> {
 protected:
  RunningService service;
};

TEST_P(BodyLimit, TwoMebibytesPassAndOneByteMoreIs413) {
  TestConnection phone(service.port());
  const auto reply = phone.exchange(post_sync(json_of_size(GetParam().size)));
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, GetParam().status);
  // A rejected body must leave no event behind, not even a partial one.
  EXPECT_EQ(service.events.events().size(), GetParam().status == 200 ? 1U : 0U);
}

// 2 * 1024 * 1024 = 2097152, so the two rows sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Sizes, BodyLimit, ::testing::Values(SizeCase{2097152, 200}, SizeCase{2097153, 413}));

// Without a declared length the limit has to hold while the chunks arrive.
TEST_F(SyncExchange, ChunkedBodyOverTheLimitIs413) {
  const auto body = json_of_size(2097153);
  // Integer division gives parts of 1048576 and 1048577 bytes. Each is well under the limit, so
  // only a running total can catch the excess.
  const auto half = body.size() / 2;
  std::string chunks;
  for (const auto& part : {body.substr(0, half), body.substr(half)}) {
    char size[32];
    // Chunk sizes are hexadecimal: the first part is announced as 100000, the second as 100001.
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    chunks += size + part + "\r\n";
  }
  // The zero-sized chunk and the blank line after it end the body.
  chunks += "0\r\n\r\n";
  TestConnection phone(service.port());
  const auto reply = phone.exchange(raw_request(
      "POST", "/sync", {{"Content-Type", "application/json"}, {"Transfer-Encoding", "chunked"}}, chunks));
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 413U);
  // The same text a declared length over the limit gets, so the phone sees no difference between
  // the two framings.
  EXPECT_EQ(reply->body, "Failed to buffer the request body: length limit exceeded");
  EXPECT_TRUE(service.events.events().empty());
}

TEST_F(SyncExchange, ManyRequestsShareOneConnection) {
  TestConnection phone(service.port());
  for (int i = 0; i < 20; ++i) {
    // Even turns sync and odd turns ping, so a reply that left stray bytes on the connection would
    // upset the request after it.
    const auto reply = i % 2 ? phone.exchange(raw_request("GET", "/ping")) : phone.exchange(post_sync("[]"));
    ASSERT_TRUE(reply.has_value()) << "request " << i;
    EXPECT_EQ(reply->status, 200U);
  }
}

}  // namespace
