#include "host/sync/session.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <chrono>
#include <optional>
#include <utility>

#include "host/sync/json_body.hpp"

namespace lockwell::sync {

namespace {

namespace beast = boost::beast;
namespace net = boost::asio;

// How long a closing connection keeps reading what the client still sends; see linger().
constexpr auto linger_time = std::chrono::seconds(2);
constexpr std::size_t body_read_size = 64 * 1024;

// The client sent bytes that are not an HTTP request, as opposed to going away or going quiet.
bool is_parse_error(beast::error_code ec) {
  return ec.category() == beast::error_code(http::error::end_of_stream).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(net::ip::tcp::socket socket, const net::ip::address& peer, std::shared_ptr<ServiceState> state,
          ConnectionLimits::Slot slot)
      : stream_(std::move(socket)), peer_(peer), state_(std::move(state)), slot_(std::move(slot)) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start() {
    // Holds the session weakly: the limits keep the callback for as long as the session lives.
    slot_.on_evicted([weak = weak_from_this()] {
      if (auto self = weak.lock()) net::post(self->stream_.get_executor(), [self] { self->stream_.close(); });
    });
    net::dispatch(stream_.get_executor(),
                  beast::bind_front_handler(&Session::read_header, shared_from_this()));
  }

 private:
  void read_header() {
    parser_.emplace();
    // The size limit depends on the route, so it is applied once the headers are known.
    parser_->body_limit(boost::none);
    stream_.expires_after(state_->options.header_timeout);
    slot_.idle();
    http::async_read_header(stream_, buffer_, *parser_,
                            beast::bind_front_handler(&Session::on_header, shared_from_this()));
  }

  void on_header(beast::error_code ec, std::size_t) {
    // Its place went to a newer connection while the header came in: that one is served instead.
    if (!slot_.busy()) return;
    if (ec) {
      if (is_parse_error(ec)) send(answer_malformed_request(), false);
      return;
    }
    if (auto early = answer_before_body(parser_->get())) return send(std::move(*early), parser_->is_done());
    parser_->body_limit(sync_body_limit);
    // Each read asks for no more than the buffer's free capacity, which after a header is a few
    // hundred bytes; a megabyte body would take thousands of reads.
    buffer_.reserve(body_read_size);
    stream_.expires_after(state_->options.transfer_timeout);
    http::async_read(stream_, buffer_, *parser_,
                     beast::bind_front_handler(&Session::on_body, shared_from_this()));
  }

  void on_body(beast::error_code ec, std::size_t) {
    if (ec == beast::error::timeout) return;  // the stream has closed itself
    if (ec) return send(answer_body_failure(parser_->get(), ec), false);
    auto payload = parse_json_body(parser_->get().body());
    if (!payload) return send(answer_unparsable_body(parser_->get(), payload.error()), true);
    payload_ = std::move(*payload);
    // No thread waits for the answer: it comes back on this connection's executor. The session
    // stays busy meanwhile, so its place is never given away.
    state_->consent.ask(peer_, stream_.get_executor(), state_->options.approval_timeout,
                        beast::bind_front_handler(&Session::on_decision, shared_from_this()));
  }

  void on_decision(SyncConsent::Decision decision) {
    const auto& request = parser_->get();
    auto payload = std::exchange(payload_, nullptr);
    switch (decision) {
      case SyncConsent::Decision::go_ahead:
        return send(accept_sync(request, std::move(payload), state_->targets), true);
      case SyncConsent::Decision::not_allowed:
        return send(answer_sync_not_allowed(request), true);
      case SyncConsent::Decision::another_device_waiting:
        return send(answer_another_device_waiting(request), true);
    }
  }

  // `reusable`: the request has been read to its end, so another may follow on this connection.
  void send(Response response, bool reusable) {
    response.keep_alive(response.keep_alive() && reusable && parser_->get().keep_alive());
    response_ = std::move(response);
    // Counted afresh: the body's deadline may have run out while the sync waited for approval.
    stream_.expires_after(state_->options.transfer_timeout);
    http::async_write(stream_, response_, beast::bind_front_handler(&Session::on_write, shared_from_this()));
  }

  void on_write(beast::error_code ec, std::size_t) {
    if (ec) return;
    if (response_.keep_alive()) return read_header();
    linger();
  }

  // Closing a socket that still holds unread request bytes makes the kernel send a reset, which
  // can destroy the reply before the client has read it (a 413 to a client still sending its
  // body). So stop sending, and read and drop what arrives until the client closes or time is up.
  void linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(linger_time);
    drain();
  }

  void drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(16 * 1024),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (!ec) self->drain();
                            });
  }

  beast::tcp_stream stream_;
  const net::ip::address peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  // The parsed body of a sync while it waits for approval.
  boost::json::value payload_;
  Response response_;
  std::shared_ptr<ServiceState> state_;
  // After state_, so the place goes back before the limits it belongs to can go.
  ConnectionLimits::Slot slot_;
};

}  // namespace

void serve_connection(net::ip::tcp::socket socket, const net::ip::address& peer,
                      std::shared_ptr<ServiceState> state, ConnectionLimits::Slot slot) {
  std::make_shared<Session>(std::move(socket), peer, std::move(state), std::move(slot))->start();
}

}  // namespace lockwell::sync
