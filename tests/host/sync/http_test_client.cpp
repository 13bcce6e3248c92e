/*
 * Gives the tests blocking calls built on asynchronous socket operations: an operation is started,
 * then the connection's own io_context runs on the calling thread until the handler has fired. The
 * asynchronous form is needed because the stream's timeout does not apply to synchronous calls.
 * Bytes read beyond the end of one reply stay in the buffer and are used by the next read.
 */
#include "http_test_client.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace lockwell::testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

constexpr auto patience = std::chrono::seconds(5);

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// Only the Host line is supplied here. No Content-Length is derived from the body, so a caller
// sending one must declare it, and may declare it wrongly.
std::string raw_request(std::string_view method, std::string_view target, const Headers& headers,
                        std::string_view body, bool with_host) {
  std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
  const bool names_host =
      std::any_of(headers.begin(), headers.end(), [](auto& header) { return lower(header.first) == "host"; });
  if (with_host && !names_host) text += "Host: 127.0.0.1:8080\r\n";
  for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
  return text + "\r\n" + std::string(body);
}

template <class Operation>
beast::error_code TestConnection::run(Operation operation) {
  beast::error_code result;
  stream_.expires_after(patience);
  // The handler writes to a local by reference, which holds because run() returns only after the
  // handler has been called. The extra parameters swallow the byte count that reads and writes
  // report.
  operation([&](beast::error_code ec, auto&&...) { result = ec; });
  // Once an io_context runs out of work it stays stopped, and without a restart the second
  // operation on a connection would never complete.
  io_.restart();
  io_.run();
  return result;
}

// The socket is opened and bound before connecting so that the source address is the one asked
// for; port 0 lets the system pick a free port. Failure to open, bind or connect throws.
TestConnection::TestConnection(unsigned short port, std::string_view from) : stream_(io_) {
  auto& socket = stream_.socket();
  socket.open(net::ip::tcp::v4());
  socket.bind(net::ip::tcp::endpoint(net::ip::make_address_v4(from), 0));
  const auto ec = run([&](auto done) {
    stream_.async_connect(net::ip::tcp::endpoint(net::ip::make_address_v4("127.0.0.1"), port), done);
  });
  if (ec) throw beast::system_error(ec);
}

bool TestConnection::send(std::string_view bytes) {
  return !run([&](auto done) { net::async_write(stream_, net::buffer(bytes.data(), bytes.size()), done); });
}

std::optional<HttpReply> TestConnection::read_reply(bool to_head) {
  http::response_parser<http::string_body> parser;
  parser.body_limit(boost::none);
  // A reply to HEAD may declare a length with no body after it, and the parser would otherwise
  // wait for those bytes.
  parser.skip(to_head);
  if (run([&](auto done) { http::async_read(stream_, buffer_, parser, done); })) return std::nullopt;
  const auto& message = parser.get();
  HttpReply reply{message.result_int(), {}, message.body()};
  for (const auto& field : message) {
    // When a header is repeated, emplace keeps the first value and drops the later ones.
    reply.headers.emplace(lower(std::string(field.name_string())), std::string(field.value()));
  }
  return reply;
}

std::optional<HttpReply> TestConnection::exchange(std::string_view request, bool to_head) {
  if (!send(request)) return std::nullopt;
  return read_reply(to_head);
}

bool TestConnection::closed_without_reply() {
  if (buffer_.size() > 0) return false;
  char byte = 0;
  const auto ec = run([&](auto done) { stream_.async_read_some(net::buffer(&byte, 1), done); });
  // A timeout is a different error and a byte received is no error, so both give false.
  return ec == net::error::eof || ec == net::error::connection_reset;
}

}  // namespace lockwell::testing
