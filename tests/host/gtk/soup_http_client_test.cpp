/*
 * Drives SoupHttpClient against a small server on the loopback address. The server runs blocking
 * on its own thread while the test thread turns the GLib main context, on which the client does
 * its work; a test that waited without turning it would never see an answer. The tests cover
 * responses handed on as they came, the limits on size and time, addresses that fail, and a client
 * destroyed while its request is still out.
 */
#include "host/platform/gtk/soup_http_client.hpp"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using lockwell::HttpLimits;
using lockwell::HttpResponse;
using lockwell::Result;
using lockwell::gtk::SoupHttpClient;
using namespace std::chrono_literals;

// Five seconds and 1 MiB, enough that neither limit comes into play in tests about something else.
constexpr HttpLimits roomy{5s, 1 << 20};

// Serves one connection on loopback: reads the request head, then sends `response`, or nothing
// at all until the server goes away when `response` is empty.
class OneShotServer {
 public:
  // The thread starts in the constructor's body, when the acceptor and both promises already
  // exist, since serve uses them at once.
  explicit OneShotServer(std::string response) : response_(std::move(response)) {
    thread_ = std::thread([this] { serve(); });
  }
  // The release has to come before the join, because serve waits for it as its last step. A test
  // must also have connected by then: accept waits for a client without any time limit.
  ~OneShotServer() {
    release_.set_value();
    thread_.join();
  }
  // The acceptor binds to port 0, so the system picks a free port and it is read back here. It
  // listens from construction on, and a client may connect before serve has reached accept.
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
  }
  // The client works on the main loop, so that turns while waiting for the request.
  std::string request_head() {
    // A promise gives out its future once, so this can be called only once for each server.
    auto head = head_.get_future();
    while (head.wait_for(0s) != std::future_status::ready) g_main_context_iteration(nullptr, FALSE);
    return head.get();
  }

 private:
  void serve() {
    tcp::socket socket(io_);
    acceptor_.accept(socket);
    asio::streambuf buffer;
    boost::system::error_code error;
    // The count runs up to and including the blank line; the buffer may hold more than that, so
    // only this many bytes are taken as the head. On a read error it is 0 and the head is empty.
    const auto size = asio::read_until(socket, buffer, "\r\n\r\n", error);
    head_.set_value(
        std::string(asio::buffers_begin(buffer.data()), asio::buffers_begin(buffer.data()) + size));
    // The error is ignored because a client that has hit its size limit may hang up before
    // everything is written.
    if (!response_.empty()) asio::write(socket, asio::buffer(response_), error);
    // Keeps the socket open until the server is destroyed. For an empty response the client
    // therefore sees silence and not a closed connection.
    release_.get_future().wait();
  }

  std::string response_;
  asio::io_context io_;
  // Declared after io_, which it needs when it is built, and before thread_, whose code uses it.
  tcp::acceptor acceptor_{io_, {asio::ip::address_v4::loopback(), 0}};
  std::promise<std::string> head_;
  std::promise<void> release_;
  std::thread thread_;
};

std::string response(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Turns the main loop until the request has its answer.
Result<HttpResponse> get(SoupHttpClient& client, const std::string& url, HttpLimits limits = roomy) {
  // The callback writes to this local by reference, so the function must not return before it has
  // run.
  std::optional<Result<HttpResponse>> answer;
  client.get(url, limits, [&](Result<HttpResponse> result) { answer.emplace(std::move(result)); });
  while (!answer) g_main_context_iteration(nullptr, TRUE);
  return *answer;
}

struct ResponseCase {
  const char* name;
  const char* status_line;
  unsigned status;
};

// Any status the server sends is a response with its body; judging it is the caller's business.
class Response : public testing::TestWithParam<ResponseCase> {};

TEST_P(Response, HandsOnStatusAndBodyAndSendsTheUserAgent) {
  OneShotServer server(response(GetParam().status_line, "ABCDEF:1\r\n"));
  SoupHttpClient client("lockwell-test/1");
  const auto answer = get(client, server.url("/range/5BAA6"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->status, GetParam().status);
  EXPECT_EQ(answer->body, "ABCDEF:1\r\n");
  // The server stores the head before it writes its response, so after an answer it is already
  // there.
  const auto head = server.request_head();
  EXPECT_TRUE(head.starts_with("GET /range/5BAA6 HTTP/1.1\r\n")) << head;
  EXPECT_NE(head.find("User-Agent: lockwell-test/1\r\n"), std::string::npos) << head;
}

INSTANTIATE_TEST_SUITE_P(Statuses, Response,
                         testing::Values(ResponseCase{"Ok", "200 OK", 200},
                                         ResponseCase{"Unavailable", "503 Service Unavailable", 503}),
                         [](const testing::TestParamInfo<ResponseCase>& param) {
                           return std::string(param.param.name);
                         });

// The same body with its length declared up front and sent in chunks of undeclared total.
class OverTheLimit : public testing::TestWithParam<std::string> {};

TEST_P(OverTheLimit, FailsTheRequest) {
  OneShotServer server(GetParam());
  SoupHttpClient client("lockwell-test/1");
  // Both bodies are 200,000 bytes, twice the limit. The chunked one announces no total, so its
  // excess can only be noticed by counting what arrives.
  const auto answer = get(client, server.url("/big"), {5s, 100'000});
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "the answer is longer than 100000 bytes");
}

// Sends the body as one chunk. The chunk size is written in hex, so 200,000 bytes are announced as
// 30d40, and a chunk of size 0 ends the body.
std::string chunked(const std::string& body) {
  std::ostringstream hex;
  hex << std::hex << body.size();
  return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + hex.str() + "\r\n" +
         body + "\r\n0\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(Bodies, OverTheLimit,
                         testing::Values(response("200 OK", std::string(200'000, 'A')),
                                         chunked(std::string(200'000, 'A'))));

TEST(SoupHttpClient, FailsWhenNoAnswerComesInTime) {
  // An empty response makes the server read the request and then say nothing, so only the 200 ms
  // limit can end it.
  OneShotServer server("");
  SoupHttpClient client("lockwell-test/1");
  const auto answer = get(client, server.url("/silent"), {200ms, 1000});
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "no complete answer in time");
}

TEST(SoupHttpClient, FailsWhenNobodyListens) {
  std::string url;
  {
    // Binding finds a free port, and leaving the block closes it again, so the address is well
    // formed but has no listener.
    asio::io_context io;
    tcp::acceptor closed(io, {asio::ip::address_v4::loopback(), 0});
    url = "http://127.0.0.1:" + std::to_string(closed.local_endpoint().port()) + "/range/5BAA6";
  }
  SoupHttpClient client("lockwell-test/1");
  const auto answer = get(client, url);
  ASSERT_FALSE(answer);
  // Only checked for having some text, so the test does not depend on how the refused connection
  // is worded.
  EXPECT_FALSE(answer.error().empty());
}

TEST(SoupHttpClient, FailsOnSomethingThatIsNoWebAddress) {
  SoupHttpClient client("lockwell-test/1");
  const auto answer = get(client, "not an address");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "the address not an address is not a web address");
}

TEST(SoupHttpClient, GoingAwayWithARequestOutTellsNobody) {
  OneShotServer server("");
  bool answered = false;
  {
    SoupHttpClient client("lockwell-test/1");
    client.get(server.url("/silent"), roomy, [&](Result<HttpResponse>) { answered = true; });
    // Waits until the request has reached the server. Without this the client could be destroyed
    // before it had sent anything, and the test would not cover a request under way.
    server.request_head();
  }
  // The cancelled request reports back and frees itself on these turns.
  for (int turn = 0; turn < 50; ++turn) g_main_context_iteration(nullptr, FALSE);
  EXPECT_FALSE(answered);
}

}  // namespace
