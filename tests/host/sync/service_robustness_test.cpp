// Clients that never finish, syncs held for approval, too many clients, a port that is taken, and
// seeding racing syncs.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/json/parse.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http_test_client.hpp"
#include "running_service.hpp"
#include "sync_screen.hpp"

namespace {

using namespace std::chrono_literals;
using lockwell::testing::HttpReply;
using lockwell::testing::listening_line;
using lockwell::testing::loopback_options;
using lockwell::testing::raw_request;
using lockwell::testing::received_line;
using lockwell::testing::RunningService;
using lockwell::testing::SyncScreen;
using lockwell::testing::TestConnection;

// A prompt request over loopback fits easily within this, while the clients that trickle at 50 ms
// a byte overrun it many times: 41 bytes of body take about two seconds.
constexpr auto short_deadline = 300ms;

// Both limits are equal, so a test need not know which of the two ends its connection.
lockwell::sync::SyncServiceOptions short_deadlines() {
  auto options = loopback_options();
  options.header_timeout = short_deadline;
  options.transfer_timeout = short_deadline;
  return options;
}

// Room for four connections, two from each peer: a few loopback addresses fill it.
lockwell::sync::SyncServiceOptions small_caps() {
  auto options = loopback_options();
  options.max_connections = 4;
  options.max_connections_per_peer = 2;
  return options;
}

// Sends `bytes` one at a time, `gap` apart: each gap is short, the whole takes long.
void trickle(TestConnection& connection, std::string_view bytes, std::chrono::milliseconds gap) {
  for (const char byte : bytes) {
    // A failed send means the connection is gone, which is what the callers hope for, so it ends
    // the trickle quietly and leaves the verdict to their own check.
    if (!connection.send(std::string_view(&byte, 1))) return;
    std::this_thread::sleep_for(gap);
  }
}

class Deadlines : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test gets its own port, vault and
  // output streams.
  RunningService service{short_deadlines()};
};

TEST_F(Deadlines, APromptClientIsServedAsUsual) {
  TestConnection phone(service.port());
  const auto reply = phone.exchange(raw_request("GET", "/ping"));
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 200U);
}

TEST_F(Deadlines, AClientThatSendsNothingIsDropped) {
  TestConnection silent(service.port());
  EXPECT_TRUE(silent.closed_without_reply());
}

// The first exchange leaves the connection open for another request. None follows, so the wait for
// the next header has to run into a deadline as well.
TEST_F(Deadlines, AnIdleKeptAliveConnectionIsDropped) {
  TestConnection phone(service.port());
  ASSERT_TRUE(phone.exchange(raw_request("GET", "/ping")).has_value());
  EXPECT_TRUE(phone.closed_without_reply());
}

TEST_F(Deadlines, TricklingHeadersAreDropped) {
  TestConnection slow(service.port());
  // No single gap comes near the 300 ms deadline, but the 70 bytes take about 3.5 s together. The
  // blank line that would end the headers is never sent, so no reply can fall due.
  trickle(slow, "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: aaaaaaaaaaaaaaaaaaaa\r\n", 50ms);
  EXPECT_TRUE(slow.closed_without_reply());
  EXPECT_EQ(service.out.str(), lockwell::testing::listening_line);
}

// The headers go out in one piece and only the body is slow. Unlike the trickled headers, this
// request would be complete after its last byte, at about 2 s, and would then be due a reply, so
// the deadline has to cut it off before that.
TEST_F(Deadlines, ATricklingBodyIsDroppedWithoutReachingThePage) {
  TestConnection slow(service.port());
  const std::string body = R"({"items":[{"id":"aaaaaaaaaaaaaaaaaaaa"}]})";
  ASSERT_TRUE(slow.send(
      raw_request("POST", "/sync",
                  {{"Content-Type", "application/json"}, {"Content-Length", std::to_string(body.size())}})));
  trickle(slow, body, 50ms);
  EXPECT_TRUE(slow.closed_without_reply());
  EXPECT_TRUE(service.events.events().empty());
}

// The reply is written under a deadline of its own, however long the user took to allow the sync.
TEST_F(Deadlines, ASyncAllowedAfterItsDeadlinesHavePassedIsAnswered) {
  SyncScreen screen(service);
  // Opened before the sync is sent, so that the sync is held for an answer instead of going
  // straight ahead.
  screen.open();
  TestConnection phone(service.port());
  ASSERT_TRUE(phone.send(
      raw_request("POST", "/sync", {{"Content-Type", "application/json"}, {"Content-Length", "2"}}, "[]")));
  const auto request = screen.await_question();
  // 900 ms, three times either deadline: if one of them kept running while the sync was held, the
  // connection would be gone before the answer.
  std::this_thread::sleep_for(3 * short_deadline);
  screen.answer(request, true);
  const auto reply = phone.read_reply();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 200U);
}

// A sync's request with all of its body but the last byte: the server is busy reading it.
constexpr std::string_view held_body = R"({"items":[]})";

// Content-Length announces all 12 bytes of `held_body` but only 11 follow, so the server cannot
// finish the request until finish_sync sends the closing brace. The ASSERT returns from this
// helper only; the calling test goes on after a failure.
void start_sync(TestConnection& connection) {
  ASSERT_TRUE(connection.send(raw_request(
      "POST", "/sync",
      {{"Content-Type", "application/json"}, {"Content-Length", std::to_string(held_body.size())}},
      held_body.substr(0, held_body.size() - 1))));
}

// Works only on a connection that start_sync has used: the one byte sent here means nothing by
// itself.
std::optional<HttpReply> finish_sync(TestConnection& connection) {
  return connection.exchange(held_body.substr(held_body.size() - 1));
}

// For syncs that should be held by the user's decision and not by a missing byte.
std::string whole_sync() {
  return raw_request(
      "POST", "/sync",
      {{"Content-Type", "application/json"}, {"Content-Length", std::to_string(held_body.size())}},
      held_body);
}

// Time for the server to act on what a client did, such as reading a header or starting to wait.
constexpr auto settle = 200ms;

TEST(ConnectionCap, WhileEveryConnectionIsBusyNewOnesAreClosedUntilOneEnds) {
  auto options = loopback_options();
  options.max_connections = 2;
  RunningService service(options);
  // Held by pointer so that the test can close this connection half way through.
  auto first = std::make_unique<TestConnection>(service.port());
  TestConnection second(service.port());
  start_sync(*first);
  start_sync(second);
  // Both connections must count as busy before the third arrives. One that still looked silent
  // could be made to give up its place, and the third would then be let in.
  std::this_thread::sleep_for(settle);

  TestConnection third(service.port());
  EXPECT_TRUE(third.closed_without_reply());

  first.reset();
  // The server notices the close on its own time; a bounded number of attempts allows for that.
  bool served = false;
  // Up to 50 tries with 20 ms between them, so at least a second of grace. Each try needs a new
  // connection because a refused one has been closed. `second` keeps its place throughout, so the
  // place that comes free is the one `first` had.
  for (int attempt = 0; attempt < 50 && !served; ++attempt) {
    TestConnection next(service.port());
    served = next.exchange(raw_request("GET", "/ping")).has_value();
    if (!served) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(served);
  // The refusals and the closed neighbour must not have disturbed the sync that was under way.
  const auto reply = finish_sync(second);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 200U);
}

// Hosts that connect and send nothing, from more addresses than the cap per peer covers, fill every
// place; the phone still gets one.
TEST(ConnectionCap, ANewClientTakesThePlaceOfTheLongestSilent) {
  RunningService service(small_caps());
  TestConnection longest(service.port(), "127.0.0.2");
  // Makes `longest` the oldest by a clear margin; without the pause, the order in which the server
  // saw the four could be a matter of luck.
  std::this_thread::sleep_for(settle);
  std::vector<std::unique_ptr<TestConnection>> silent;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.3"})
    silent.push_back(std::make_unique<TestConnection>(service.port(), from));
  std::this_thread::sleep_for(settle);

  TestConnection phone(service.port(), "127.0.0.1");
  const auto reply = phone.exchange(raw_request("GET", "/ping"));
  ASSERT_TRUE(reply.has_value()) << "the phone is served";
  EXPECT_EQ(reply->status, 200U);
  EXPECT_TRUE(longest.closed_without_reply());
  // Only one connection had to go: the other three still answer, which together with the phone
  // makes four again.
  for (auto& connection : silent) EXPECT_TRUE(connection->exchange(raw_request("GET", "/ping")).has_value());
}

// How a connection is busy with a sync: still sending its body, or held for the user's approval.
struct Busy {
  const char* name;
  void (*start)(TestConnection& connection, SyncScreen& screen);
  std::optional<HttpReply> (*finish)(TestConnection& connection, SyncScreen& screen);
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in place
// of its raw bytes.
void PrintTo(const Busy& row, std::ostream* out) { *out << row.name; }

class BusyConnection : public ::testing::TestWithParam<Busy> {};

TEST_P(BusyConnection, KeepsItsPlace) {
  auto options = loopback_options();
  options.max_connections = 2;
  RunningService service(options);
  SyncScreen screen(service);
  // The busy connection comes first and the silent one second, so a rule that went by age alone
  // would close the wrong one. Each client has its own address, which keeps the share per peer out
  // of the decision.
  TestConnection busy(service.port(), "127.0.0.2");
  GetParam().start(busy, screen);
  std::this_thread::sleep_for(settle);
  TestConnection silent(service.port(), "127.0.0.3");
  std::this_thread::sleep_for(settle);

  TestConnection phone(service.port(), "127.0.0.1");
  ASSERT_TRUE(phone.exchange(raw_request("GET", "/ping")).has_value()) << "the phone is served";
  EXPECT_TRUE(silent.closed_without_reply()) << "the idle one made room, though it came later";
  const auto reply = GetParam().finish(busy, screen);
  ASSERT_TRUE(reply.has_value()) << "the busy one is answered";
  EXPECT_EQ(reply->status, 200U);
  // Exactly one received line: the sync counted once, and the ping left no trace in the output.
  EXPECT_EQ(service.out.str(), std::string(listening_line) + std::string(received_line));
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionCap, BusyConnection,
    ::testing::Values(Busy{"SendingItsBody",
                           [](TestConnection& connection, SyncScreen&) { start_sync(connection); },
                           [](TestConnection& connection, SyncScreen&) { return finish_sync(connection); }},
                      Busy{"HeldForApproval",
                           [](TestConnection& connection, SyncScreen& screen) {
                             screen.open();
                             ASSERT_TRUE(connection.send(whole_sync()));
                             // Returns only once the question is out, so the sync is already held
                             // when `start` is done.
                             screen.await_question();
                           },
                           [](TestConnection& connection, SyncScreen& screen) {
                             // `start` has no way to hand over the request number, so it is
                             // fetched again here.
                             screen.answer(screen.await_question(), true);
                             return connection.read_reply();
                           }}),
    [](const auto& row) { return std::string(row.param.name); });

// Holding waits on no thread: with more syncs held than the pool has threads, every other
// request and refusal is still answered at once.
TEST(HeldSyncs, HoldUpNobodyElse) {
  // The pool has two threads and three syncs are held below. If each one blocked a thread, none
  // would be left for the ping.
  RunningService service;
  SyncScreen screen(service);
  screen.open();
  std::vector<std::unique_ptr<TestConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<TestConnection>(service.port()));
    ASSERT_TRUE(held.back()->send(whole_sync()));
  }
  // All three syncs come from one address, so they share one question and its single answer
  // releases them all.
  const auto request = screen.await_question();
  // The question is out as soon as the first sync is held; this gives the other two time to join
  // it.
  std::this_thread::sleep_for(settle);

  TestConnection same_device(service.port());
  const auto ping = same_device.exchange(raw_request("GET", "/ping"));
  ASSERT_TRUE(ping.has_value());
  EXPECT_EQ(ping->status, 200U);
  TestConnection other(service.port(), "127.0.0.2");
  // The wrong content type is refused with 415 although another device's question is open, so this
  // check does not depend on the user's decision.
  const auto refused = other.exchange(
      raw_request("POST", "/sync", {{"Content-Type", "text/plain"}, {"Content-Length", "2"}}, "[]"));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 415U);
  TestConnection another(service.port(), "127.0.0.2");
  // The same address with a proper sync gets 503: while one device's question is open, another
  // device is turned away and not queued.
  const auto turned_away = another.exchange(whole_sync());
  ASSERT_TRUE(turned_away.has_value());
  EXPECT_EQ(turned_away->status, 503U);

  screen.answer(request, true);
  for (auto& connection : held) {
    const auto reply = connection->read_reply();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 200U);
  }
}

// Every address of 127.0.0.0/8 is this machine, so two loopback addresses make two peers.
TEST(ConnectionCap, OnePeerHoldingItsShareLeavesRoomForAnother) {
  RunningService service(small_caps());
  std::vector<std::unique_ptr<TestConnection>> hog;
  for (int i = 0; i < 2; ++i) {
    hog.push_back(std::make_unique<TestConnection>(service.port(), "127.0.0.2"));
    // The finished ping proves that the server has taken the connection in before the next one
    // arrives. Afterwards it stays open and idle, and still counts towards its peer's share.
    ASSERT_TRUE(hog.back()->exchange(raw_request("GET", "/ping")).has_value());
  }
  // Two of the four places are still free, so only the share per peer can be the reason for
  // closing this one.
  TestConnection over(service.port(), "127.0.0.2");
  EXPECT_TRUE(over.closed_without_reply()) << "a peer gets no more than its share";

  TestConnection phone(service.port(), "127.0.0.1");
  const auto reply = phone.exchange(raw_request("GET", "/ping"));
  ASSERT_TRUE(reply.has_value()) << "another peer is still served";
  EXPECT_EQ(reply->status, 200U);
}

TEST(Bind, ATakenPortIsReportedOnStandardErrorAndStartReturns) {
  boost::asio::io_context io;
  // This constructor opens, binds and listens at once, and port 0 lets the system choose. The
  // acceptor has to live until the service has tried the same port.
  boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::make_address_v4("127.0.0.1"), 0});
  auto options = loopback_options();
  options.port = holder.local_endpoint().port();

  RunningService service(options);
  // Reads `bound` directly because port() would itself report a failure when there is no port.
  EXPECT_FALSE(service.bound.has_value());
  const auto where = "127.0.0.1:" + std::to_string(options.port);
  // The listening line names the port asked for and is written even when the bind fails. That is
  // also why `listening_line` ends in port 0.
  EXPECT_EQ(service.out.str(), "Sync server listening on " + where + "\n");
  EXPECT_NE(service.err.str().find("fatal"), std::string::npos) << service.err.str();
#ifdef _WIN32
  // Windows answers WSAEADDRINUSE, Wine WSAEACCES, each in its own words.
  EXPECT_NE(service.err.str().find(where + ": "), std::string::npos) << service.err.str();
#else
  EXPECT_NE(service.err.str().find(where + ": Address already in use"), std::string::npos)
      << service.err.str();
#endif
}

// Every reply carries one whole seeded vault, never a mixture, while the page reseeds.
TEST(ConcurrentSeeding, EveryReplyHoldsOneWholeValue) {
  RunningService service;
  // All 200 items of a vault carry the same tag, so a reply mixing items of two vaults equals
  // neither `a` nor `b`.
  const auto vault_of = [](const char* tag) {
    boost::json::array items;
    for (int i = 0; i < 200; ++i) items.push_back(boost::json::object{{"id", i}, {"tag", tag}});
    return boost::json::value(std::move(items));
  };
  const auto a = vault_of("a");
  const auto b = vault_of("b");
  // What a vault holds before its first seeding; a client may get its reply before the page thread
  // has replaced anything.
  const auto empty = boost::json::parse("[]");

  std::atomic<bool> syncing = true;
  std::thread page([&] {
    // Keeps reseeding until the clients are done, so that every request has a replacement to race
    // with.
    for (bool flip = false; syncing; flip = !flip) service.vault.replace(flip ? a : b);
  });

  constexpr int phones = 3;
  constexpr int requests = 40;
  std::vector<std::thread> clients;
  std::atomic<int> whole = 0;
  for (int p = 0; p < phones; ++p) {
    clients.emplace_back([&] {
      // One kept-alive connection per thread carries all 40 of its requests.
      TestConnection phone(service.port());
      for (int r = 0; r < requests; ++r) {
        const auto reply = phone.exchange(raw_request(
            "POST", "/sync", {{"Content-Type", "application/json"}, {"Content-Length", "2"}}, "[]"));
        // The requests given up here are never counted, so a lost reply shows as a total below
        // 120.
        if (!reply) return;
        const auto items = boost::json::parse(reply->body).at("desktop_items");
        if (items == a || items == b || items == empty) ++whole;
      }
    });
  }
  for (auto& client : clients) client.join();
  // Cleared only after the clients have been joined, and before the page thread is: its loop has
  // no other way to end.
  syncing = false;
  page.join();

  // 3 phones with 40 requests each: all 120 replies must hold a whole value.
  EXPECT_EQ(whole, phones * requests);
  // Whole lines only, one per accepted sync, however the requests interleaved.
  std::string expected(lockwell::testing::listening_line);
  for (int i = 0; i < phones * requests; ++i) expected += lockwell::testing::received_line;
  EXPECT_EQ(service.out.str(), expected);
}

}  // namespace
