// The service over real loopback sockets: every reply rule on the wire, framing, keep-alive.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http_test_client.hpp"
#include "page_payload.hpp"
#include "running_service.hpp"
#include "sync_screen.hpp"

namespace {

using lockwell::testing::Headers;
using lockwell::testing::listening_line;
using lockwell::testing::question_event;
using lockwell::testing::raw_request;
using lockwell::testing::received_line;
using lockwell::testing::RunningService;
using lockwell::testing::SyncScreen;
using lockwell::testing::TestConnection;

// Sends hand-built HTTP requests to a running service and checks the reply, the printed output and
// the events for the page. A table of requests runs twice, with the sync screen closed and with it
// open and the user allowing, and both runs must look the same to the phone. Further tests cover
// questions that end in refusal and several connections competing for one approval. SyncScreen
// plays the page: opening it makes syncs wait, and its answer, its closing or the timeout releases
// them. Each test has its own service, so vault, events and output start fresh.
constexpr auto ping_body = R"({"device":"Desktop","status":"Lockwell Desktop is ready!"})";
// The whole reply for a sync while the vault holds nothing, compared as text, so key order and
// spacing count.
constexpr auto empty_sync_reply =
    R"({"desktop_items":[],"message":"Data transferred securely.","status":"success"})";
// Expected on refusals as well as successes, and compared as one string, so the order of the names
// matters.
constexpr auto vary = "origin, access-control-request-method, access-control-request-headers";
constexpr auto text_type = "text/plain; charset=utf-8";
const Headers json{{"Content-Type", "application/json"}};

// One request and everything that must follow from it. The defaults describe a request that is not
// an accepted sync, leaves the connection open and has its body compared in full.
struct WireCase {
  // Also becomes the suffix of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  // The raw bytes to send, which lets a row break HTTP itself, as the garbage request line does.
  std::string request;
  unsigned status;
  std::string body;
  Headers headers = {};  // present with exactly these values
  // For replies that end in a parser's own wording, where only the fixed beginning is checked.
  bool body_is_prefix = false;
  // Doubles as the mark of an accepted sync: empty means no question, no event and no received
  // line. A sync of an empty array still needs the text "[]" here.
  std::string payload = {};  // for an accepted sync: what reaches the page, as JSON text
  // In the table, a body turned down for its path, method, host or type closes the connection,
  // since unread body bytes would otherwise be taken for the next request. A body that arrived
  // whole but is not valid JSON leaves it open.
  bool keeps_connection = true;
  // A HEAD reply declares the length of a body it does not carry, so the reader has to be told not
  // to wait for one.
  bool head = false;
};

// GoogleTest finds this by argument type and prints the row's name in failures instead of the
// bytes of the struct.
void PrintTo(const WireCase& row, std::ostream* out) { *out << row.name; }

// Builds the request text without sending it. The length is taken from the body and so is always
// right; rows that need wrong, missing or conflicting framing call raw_request themselves.
std::string post(std::string_view target, const Headers& headers, std::string_view body) {
  auto all = headers;
  all.emplace_back("Content-Length", std::to_string(body.size()));
  return raw_request("POST", target, all, body);
}

// Leaves Content-Type to the caller, so that rows can omit it or send another one and get 415.
std::string post_sync(const Headers& headers, std::string_view body) { return post("/sync", headers, body); }

// Whether the sync screen is shown when the request comes. The user allows whatever is asked, and
// the phone must then see exactly what it sees with the screen closed.
enum class Screen { closed, allowing };

class Wire : public ::testing::TestWithParam<WireCase> {
 protected:
  void answers_as_the_protocol_says(Screen shown);

  // Must stay above the screen, which keeps a reference to it and registers commands on its vault
  // and consent while being constructed.
  RunningService service;
  SyncScreen screen{service};
};

// With no visit open, a sync goes straight through and no question is put.
TEST_P(Wire, AnswersAsTheProtocolSays) { answers_as_the_protocol_says(Screen::closed); }

TEST_P(Wire, AnswersAlikeOnTheSyncScreenOnceAllowed) { answers_as_the_protocol_says(Screen::allowing); }

// Runs one row from request to follow-up. The order matters: output and events are checked before
// the last step, which sends an accepted sync a second time and so adds to both.
void Wire::answers_as_the_protocol_says(Screen shown) {
  const auto& c = GetParam();
  // Only a sync that will be accepted leads to a question. Rows that are refused must be answered
  // at once even with the screen open, so waiting for a question there would fail.
  const bool asked = shown == Screen::allowing && !c.payload.empty();
  if (shown == Screen::allowing) screen.open();
  TestConnection connection(service.port());
  std::optional<lockwell::testing::HttpReply> reply;
  if (asked) {
    // Sending and reading are split because the reply is held until the user answers; a plain
    // exchange would wait for a reply that cannot come yet.
    ASSERT_TRUE(connection.send(c.request));
    // Polls for up to about five seconds (500 tries, 10 ms apart), and once it returns the sync is
    // known to be held.
    const auto request = screen.await_question();
    EXPECT_EQ(service.out.str(), listening_line) << "printed before the user allowed it";
    // The one event allowed at this point is the question itself.
    EXPECT_EQ(service.events.events().size(), 1U) << "reached the page before the user allowed it";
    screen.answer(request, true);
    reply = connection.read_reply(c.head);
  } else {
    reply = connection.exchange(c.request, c.head);
  }
  ASSERT_TRUE(reply.has_value()) << "no reply";

  EXPECT_EQ(reply->status, c.status);
  if (c.body_is_prefix) {
    EXPECT_TRUE(reply->body.starts_with(c.body)) << reply->body;
  } else {
    EXPECT_EQ(reply->body, c.body);
  }
  for (const auto& [name, value] : c.headers) EXPECT_EQ(reply->header(name), value) << name;

  // The cross-origin headers, on every response whatever its status.
  EXPECT_EQ(reply->header("access-control-allow-origin"), "*");
  EXPECT_EQ(reply->header("vary"), vary);
  // Browsers read the expose header on the actual response, not on a preflight, so OPTIONS replies
  // must lack it while every other reply has it.
  const bool options = c.request.starts_with("OPTIONS");
  EXPECT_EQ(reply->has_header("access-control-expose-headers"), !options);
  if (!options) {
    EXPECT_EQ(reply->header("access-control-expose-headers"), "*");
  }
  // Under CORS a browser rejects credentials combined with the wildcard origin, so this header has
  // no place beside "*".
  EXPECT_FALSE(reply->has_header("access-control-allow-credentials"));
  EXPECT_FALSE(reply->has_header("access-control-max-age"));

  auto events = service.events.events();
  if (asked) {
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, question_event);
    // Drops the question from this local copy, so that the checks below hold for both runs
    // unchanged.
    events.erase(events.begin());
  }
  if (!c.payload.empty()) {
    EXPECT_EQ(service.out.str(), std::string(listening_line) + std::string(received_line));
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].name, "vault-sync-received");
    // Compared as parsed JSON, so key order and whitespace are free here, unlike in the reply
    // bodies.
    EXPECT_EQ(events[0].payload, boost::json::parse(c.payload));
    EXPECT_TRUE(lockwell::testing::reaches_page_intact(events[0].payload));
  } else {
    EXPECT_EQ(service.out.str(), listening_line);
    // With the screen open this also proves that a refused request or a ping never bothered the
    // user with a question.
    EXPECT_TRUE(events.empty());
  }

  if (c.keeps_connection) {
    // A second request on the same connection shows both that it is open and that nothing of the
    // first request was left to be misread as the start of this one.
    const auto next = connection.exchange(raw_request("GET", "/ping"));
    ASSERT_TRUE(next.has_value()) << "connection not kept alive";
    EXPECT_EQ(next->status, 200U);
  } else {
    EXPECT_TRUE(connection.closed_without_reply());
  }

  if (asked) {
    // Closing the visit lets the same request through without a question. Its reply is the
    // yardstick: headers and body must match, so the phone cannot tell that a user was asked.
    screen.close();
    TestConnection unasked(service.port());
    const auto usual = unasked.exchange(c.request, c.head);
    ASSERT_TRUE(usual.has_value());
    EXPECT_EQ(reply->headers, usual->headers);
    EXPECT_EQ(reply->body, usual->body);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Wire,
    ::testing::Values(
        WireCase{.name = "PingGet",
                 .request = raw_request("GET", "/ping"),
                 .status = 200,
                 .body = ping_body,
                 .headers = {{"content-type", "application/json"}}},
        WireCase{.name = "PingHeadHasGetHeadersWithoutBody",
                 .request = raw_request("HEAD", "/ping"),
                 .status = 200,
                 .body = "",
                 .headers = {{"content-type", "application/json"},
                             {"content-length", std::to_string(std::string_view(ping_body).size())}},
                 .head = true},
        WireCase{.name = "PingWithQuery",
                 .request = raw_request("GET", "/ping?from=phone"),
                 .status = 200,
                 .body = ping_body},
        WireCase{.name = "SyncBeforeAnySeedingGetsEmptyArray",
                 .request = post_sync(json, R"({"items":[{"id":"m1","updated_at":1700000000123}]})"),
                 .status = 200,
                 .body = empty_sync_reply,
                 .headers = {{"content-type", "application/json"}},
                 .payload = R"({"items":[{"id":"m1","updated_at":1700000000123}]})"},
        WireCase{.name = "SyncWithBareArrayIsAccepted",
                 .request = post_sync(json, "[]"),
                 .status = 200,
                 .body = empty_sync_reply,
                 .payload = "[]"},
        WireCase{
            .name = "SyncWithPlusJsonAndParameters",
            .request = post_sync({{"Content-Type", "application/vnd.lockwell+json; charset=utf-8"}}, "{}"),
            .status = 200,
            .body = empty_sync_reply,
            .payload = "{}"},
        WireCase{
            .name = "SyncChunked",
            .request = raw_request("POST", "/sync",
                                   {{"Content-Type", "application/json"}, {"Transfer-Encoding", "chunked"}},
                                   "5\r\n{\"ite\r\n7\r\nms\":[]}\r\n0\r\n\r\n"),
            .status = 200,
            .body = empty_sync_reply,
            .payload = R"({"items":[]})"},
        WireCase{.name = "SyncAsTextPlainIs415",
                 .request = post_sync({{"Content-Type", "text/plain"}}, R"({"items":[]})"),
                 .status = 415,
                 .body = "Expected request with `Content-Type: application/json`",
                 .headers = {{"content-type", text_type}},
                 .keeps_connection = false},
        WireCase{.name = "SyncWithoutContentTypeIs415",
                 .request = post_sync({}, "[]"),
                 .status = 415,
                 .body = "Expected request with `Content-Type: application/json`",
                 .keeps_connection = false},
        WireCase{.name = "SyncWithEmptyBodyIs400",
                 .request = post_sync(json, ""),
                 .status = 400,
                 .body = "Failed to parse the request body as JSON: ",
                 .headers = {{"content-type", text_type}},
                 .body_is_prefix = true},
        WireCase{.name = "SyncWithBrokenJsonNamesLineAndColumn",
                 .request = post_sync(json, "{\n  \"items\": [1,]\n}"),
                 .status = 400,
                 .body = "Failed to parse the request body as JSON: syntax error at line 2 column 15"},
        WireCase{.name = "SyncWithNumberBeyondDoubleRangeIs400",
                 .request = post_sync(json, R"({"items":[{"id":"m1","updated_at":1700000000123},)"
                                            R"({"id":"x","updated_at":1e999}]})"),
                 .status = 400,
                 .body = "Failed to parse the request body as JSON: number out of range at line 1 column 73",
                 .headers = {{"content-type", text_type}}},
        WireCase{
            .name = "SyncWithBrokenChunkIs400",
            .request = raw_request("POST", "/sync",
                                   {{"Content-Type", "application/json"}, {"Transfer-Encoding", "chunked"}},
                                   "zz\r\n[]\r\n0\r\n\r\n"),
            .status = 400,
            .body = "Failed to buffer the request body: ",
            .body_is_prefix = true,
            .keeps_connection = false},
        WireCase{
            .name = "DeclaredLengthOverTwoMebibytesIs413",
            .request = raw_request("POST", "/sync",
                                   {{"Content-Type", "application/json"}, {"Content-Length", "2097153"}}),
            .status = 413,
            .body = "Failed to buffer the request body: length limit exceeded",
            .headers = {{"content-type", text_type}},
            .keeps_connection = false},
        WireCase{.name = "GetSyncIs405",
                 .request = raw_request("GET", "/sync"),
                 .status = 405,
                 .body = "",
                 .headers = {{"allow", "POST"}}},
        WireCase{.name = "PostPingIs405",
                 .request = raw_request("POST", "/ping", {{"Content-Length", "2"}}, "{}"),
                 .status = 405,
                 .body = "",
                 .headers = {{"allow", "GET,HEAD"}},
                 .keeps_connection = false},
        WireCase{.name = "DeletePingIs405",
                 .request = raw_request("DELETE", "/ping"),
                 .status = 405,
                 .body = "",
                 .headers = {{"allow", "GET,HEAD"}}},
        WireCase{.name = "UnknownMethodOnSyncIs405",
                 .request = raw_request("BREW", "/sync"),
                 .status = 405,
                 .body = "",
                 .headers = {{"allow", "POST"}}},
        WireCase{.name = "RootIs404", .request = raw_request("GET", "/"), .status = 404, .body = ""},
        WireCase{.name = "PostToUnknownPathIs404",
                 .request = post("/other", json, "[]"),
                 .status = 404,
                 .body = "",
                 .keeps_connection = false},
        WireCase{.name = "BrowserPreflightOnSync",
                 .request = raw_request("OPTIONS", "/sync",
                                        {{"Origin", "http://192.168.1.5:3000"},
                                         {"Access-Control-Request-Method", "POST"},
                                         {"Access-Control-Request-Headers", "content-type"}}),
                 .status = 200,
                 .body = "",
                 .headers = {{"access-control-allow-methods", "*"}, {"access-control-allow-headers", "*"}}},
        WireCase{.name = "OptionsOnAnyPath",
                 .request = raw_request("OPTIONS", "/anything"),
                 .status = 200,
                 .body = "",
                 .headers = {{"access-control-allow-methods", "*"}, {"access-control-allow-headers", "*"}}},
        WireCase{.name = "HostNameIs421",
                 .request = raw_request("GET", "/ping", {{"Host", "rebind.example:8080"}}),
                 .status = 421,
                 .body = ""},
        WireCase{
            .name = "HostNameSyncIs421BeforeAnything",
            .request = post_sync({{"Host", "rebind.example"}, {"Content-Type", "application/json"}}, "[]"),
            .status = 421,
            .body = "",
            .keeps_connection = false},
        WireCase{.name = "MissingHostIs421",
                 .request = raw_request("GET", "/ping", {}, {}, false),
                 .status = 421,
                 .body = ""},
        WireCase{.name = "LocalhostIsServed",
                 .request = raw_request("GET", "/ping", {{"Host", "localhost:8080"}}),
                 .status = 200,
                 .body = ping_body},
        WireCase{.name = "LengthThenTransferEncodingIs400",
                 .request = raw_request("POST", "/sync",
                                        {{"Content-Type", "application/json"},
                                         {"Content-Length", "2"},
                                         {"Transfer-Encoding", "chunked"}},
                                        "0\r\n\r\n"),
                 .status = 400,
                 .body = "",
                 .keeps_connection = false},
        WireCase{.name = "NonChunkedTransferEncodingThenLengthIs400",
                 .request = raw_request("POST", "/sync",
                                        {{"Content-Type", "application/json"},
                                         {"Transfer-Encoding", "gzip"},
                                         {"Content-Length", "2"}},
                                        "[]"),
                 .status = 400,
                 .body = "",
                 .keeps_connection = false},
        WireCase{.name = "TransferEncodingNotEndingInChunkedIs400",
                 .request = raw_request("POST", "/sync",
                                        {{"Content-Type", "application/json"},
                                         {"Transfer-Encoding", "chunked, gzip"}},
                                        "2\r\n[]\r\n0\r\n\r\n"),
                 .status = 400,
                 .body = "",
                 .keeps_connection = false},
        WireCase{.name = "ConflictingLengthsAre400",
                 .request = raw_request(
                     "POST", "/sync",
                     {{"Content-Type", "application/json"}, {"Content-Length", "2"}, {"Content-Length", "3"}},
                     "[]"),
                 .status = 400,
                 .body = "",
                 .keeps_connection = false},
        WireCase{.name = "GarbageRequestLineIs400",
                 .request = "HELLO THERE\r\n\r\n",
                 .status = 400,
                 .body = "",
                 .keeps_connection = false},
        WireCase{.name = "Http10ClosesAfterReply",
                 .request = "GET /ping HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n",
                 .status = 200,
                 .body = ping_body,
                 .keeps_connection = false}),
    [](const auto& row) { return std::string(row.param.name); });

// One text for a denial, a timeout and a closed screen, so the phone does not learn which it was.
constexpr auto not_allowed = "Sync was not allowed on the desktop.";

// One way for a held sync to end without permission. The rows use lambdas without captures, since
// only those convert to a plain function pointer.
struct Refusal {
  const char* name;
  // What the page does about the open question.
  void (*page)(SyncScreen& screen, std::uint64_t request);
};

void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

// Shortens the wait for an answer to half a second, so the row in which nobody answers ends
// quickly. The same clock runs in the other rows, where the page has to act within it.
lockwell::sync::SyncServiceOptions impatient() {
  auto options = lockwell::testing::loopback_options();
  options.approval_timeout = std::chrono::milliseconds(500);
  return options;
}

// Holds a sync on an open screen, lets the row decide what the page does, and expects the same
// refusal each time.
class HeldSync : public ::testing::TestWithParam<Refusal> {
 protected:
  // The timeout has to be passed in here, as the service is already running when the test body
  // starts.
  RunningService service{impatient()};
  SyncScreen screen{service};
};

TEST_P(HeldSync, IsRefusedWithoutReachingThePage) {
  // Has to come before the sync is sent; with the screen closed it would be accepted unasked.
  screen.open();
  TestConnection phone(service.port());
  ASSERT_TRUE(phone.send(post_sync(json, R"({"items":[{"id":"m1"}]})")));
  // The question is awaited before the page acts, so even closing the screen hits a sync that is
  // already held.
  GetParam().page(screen, screen.await_question());

  const auto reply = phone.read_reply();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 403U);
  EXPECT_EQ(reply->body, not_allowed);
  EXPECT_EQ(reply->header("content-type"), text_type);
  // Without the cross-origin headers a browser would hide the refusal, status and text included,
  // from the script that sent the sync.
  EXPECT_EQ(reply->header("access-control-allow-origin"), "*");
  EXPECT_EQ(reply->header("vary"), vary);
  EXPECT_EQ(reply->header("access-control-expose-headers"), "*");
  EXPECT_EQ(service.out.str(), listening_line);
  // The phone's items must not follow the question to the page, and no received line is printed.
  EXPECT_EQ(service.events.events().size(), 1U) << "only the question";
  // A refusal concerns this sync only; the phone can go on using its connection.
  const auto next = phone.exchange(raw_request("GET", "/ping"));
  ASSERT_TRUE(next.has_value()) << "connection not kept alive";
  EXPECT_EQ(next->status, 200U);
}

// "Unanswered" does nothing on purpose and leaves the refusal to the timeout; "ScreenClosed" ends
// the visit without ever answering the question by number.
INSTANTIATE_TEST_SUITE_P(
    Answers, HeldSync,
    ::testing::Values(Refusal{"Denied", [](SyncScreen& screen,
                                           std::uint64_t request) { screen.answer(request, false); }},
                      Refusal{"Unanswered", [](SyncScreen&, std::uint64_t) {}},
                      Refusal{"ScreenClosed", [](SyncScreen& screen, std::uint64_t) { screen.close(); }}),
    [](const auto& row) { return std::string(row.param.name); });

// Uses the service's usual options instead of the half-second timeout, as these tests do more work
// while a question is open.
class Approval : public ::testing::Test {
 protected:
  RunningService service;
  SyncScreen screen{service};
};

// Every address of 127.0.0.0/8 is this machine, so two loopback addresses make two devices.
TEST_F(Approval, AnotherDeviceIsTurnedAwayWhileTheUserIsAsked) {
  screen.open();
  TestConnection phone(service.port());
  ASSERT_TRUE(phone.send(post_sync(json, "[]")));
  // Makes sure the first device holds the question before the second one connects.
  const auto request = screen.await_question();

  TestConnection other(service.port(), "127.0.0.2");
  // A plain exchange works here because this device is answered at once with 503 and not held.
  const auto turned_away = other.exchange(post_sync(json, "[]"));
  ASSERT_TRUE(turned_away.has_value());
  EXPECT_EQ(turned_away->status, 503U);
  EXPECT_EQ(turned_away->body, "Another device is waiting for approval.");
  EXPECT_EQ(turned_away->header("content-type"), text_type);
  EXPECT_EQ(turned_away->header("access-control-allow-origin"), "*");

  // Turning the other device away must not disturb the open question: its number is still valid
  // and the first phone still gets its 200.
  screen.answer(request, true);
  const auto reply = phone.read_reply();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 200U);
  EXPECT_EQ(screen.questions().size(), 1U);
  // A single received line shows that the sync turned away left no trace in the output.
  EXPECT_EQ(service.out.str(), std::string(listening_line) + std::string(received_line));
}

TEST_F(Approval, TheSameDeviceWaitsForTheSameAnswer) {
  screen.open();
  TestConnection first(service.port());
  // Both connections come from the same address, and that is what makes them one device.
  TestConnection second(service.port());
  ASSERT_TRUE(first.send(post_sync(json, R"({"items":[{"id":"a"}]})")));
  // Waiting here fixes which sync raises the question; the second then joins it.
  const auto request = screen.await_question();
  ASSERT_TRUE(second.send(post_sync(json, R"({"items":[{"id":"b"}]})")));
  // A joining sync raises no event that could be awaited, so only time can stand in for a signal.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // for the second to be held too
  EXPECT_EQ(screen.questions().size(), 1U);

  // One answer releases both held syncs.
  screen.answer(request, true);
  for (auto* phone : {&first, &second}) {
    const auto reply = phone->read_reply();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 200U);
    EXPECT_EQ(reply->body, empty_sync_reply);
  }
  const auto events = service.events.events();
  // The question and two syncs. Only the names are checked below, so either sync may reach the
  // page first.
  ASSERT_EQ(events.size(), 3U);
  EXPECT_EQ(events[1].name, "vault-sync-received");
  EXPECT_EQ(events[2].name, "vault-sync-received");
}

TEST_F(Approval, AnAllowedDeviceGoesThroughUnaskedUntilTheScreenCloses) {
  service.vault.replace(boost::json::parse(R"([{"id":"d1"}])"));
  screen.open();
  TestConnection phone(service.port());
  ASSERT_TRUE(phone.send(post_sync(json, "[]")));
  // The inner call waits for the question and yields its number, which the answer has to carry.
  screen.answer(screen.await_question(), true);
  // Reading this reply also clears the connection; otherwise the next exchange would pick it up as
  // its own.
  ASSERT_TRUE(phone.read_reply().has_value());

  // Nobody answers during this exchange, so it can only succeed if the earlier permission still
  // holds.
  const auto again = phone.exchange(post_sync(json, "[]"));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->status, 200U);
  EXPECT_EQ(screen.questions().size(), 1U) << "asked again in the same visit";

  // The page withdraws the vault as it closes the screen; syncs then go through unasked.
  service.vault.reset();
  screen.close();
  const auto closed = phone.exchange(post_sync(json, "[]"));
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->status, 200U);
  // The empty list confirms that the withdrawn vault, and not the earlier "d1", is what an unasked
  // sync gets.
  EXPECT_EQ(closed->body, empty_sync_reply);
  EXPECT_EQ(screen.questions().size(), 1U) << "asked with the screen closed";

  screen.open();
  ASSERT_TRUE(phone.send(post_sync(json, "[]")));
  // Questions count from 0 over the whole life of the service, so 1 is the first of the second
  // visit; its number is not needed.
  screen.await_question(1);
  EXPECT_EQ(screen.questions().size(), 2U) << "a new visit asks again";
  // Ends the held sync, so that the reply below arrives without waiting for the approval timeout.
  screen.close();
  ASSERT_TRUE(phone.read_reply().has_value());
}

}  // namespace
