#pragma once
// A loopback HTTP client for the service tests. It sends raw bytes, so tests can send requests a
// well-behaved client never would, and every operation gives up after a few seconds, so a server
// that misbehaves fails the test instead of hanging it.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lockwell::testing {

struct HttpReply {
  unsigned status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
  bool has_header(const std::string& name) const { return headers.contains(name); }
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// A request as bytes; a Host header of 127.0.0.1:8080 comes first unless `headers` is given one
// explicitly or `with_host` is false.
std::string raw_request(std::string_view method, std::string_view target, const Headers& headers = {},
                        std::string_view body = {}, bool with_host = true);

class TestConnection {
 public:
  // Connects to 127.0.0.1; `from` is the loopback address the connection comes from.
  explicit TestConnection(unsigned short port, std::string_view from = "127.0.0.1");

  // False when the server has already closed the connection.
  bool send(std::string_view bytes);
  // nullopt when the connection closed, failed or timed out before a whole reply arrived.
  std::optional<HttpReply> read_reply(bool to_head = false);
  std::optional<HttpReply> exchange(std::string_view request, bool to_head = false);
  // The server closed or reset the connection without sending another byte.
  bool closed_without_reply();

 private:
  template <class Operation>
  boost::beast::error_code run(Operation operation);

  boost::asio::io_context io_;
  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
};

}  // namespace lockwell::testing
