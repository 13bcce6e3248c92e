#include "host/sync/sync_service.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <memory>
#include <utility>

#include "host/sync/service_state.hpp"
#include "host/sync/session.hpp"

namespace lockwell::sync {

namespace {

namespace net = boost::asio;
using boost::system::error_code;
using net::ip::tcp;

#ifdef _WIN32
// Windows' SO_REUSEADDR would let another socket bind the port beside ours; exclusive use refuses
// that, and Windows lets a restarted host bind while the last run's connections sit in TIME_WAIT.
using port_option = net::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
#else
// Lets a restarted host bind again while connections of the previous run sit in TIME_WAIT; it
// does not let two listeners share the port.
using port_option = net::socket_base::reuse_address;
#endif

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  Listener(net::any_io_executor executor, std::shared_ptr<ServiceState> state)
      : executor_(executor),
        acceptor_(net::make_strand(executor)),
        retry_(acceptor_.get_executor()),
        state_(std::move(state)) {}

  error_code listen(const tcp::endpoint& endpoint) {
    error_code ec;
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) acceptor_.set_option(port_option(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
    return ec;
  }

  unsigned short port() const { return acceptor_.local_endpoint().port(); }

  void accept() {
    acceptor_.async_accept(net::make_strand(executor_),
                           [self = shared_from_this()](error_code ec, tcp::socket socket) {
                             self->on_accept(ec, std::move(socket));
                           });
  }

 private:
  void on_accept(error_code ec, tcp::socket socket) {
    if (ec) {
      // Out of file descriptors and the like: wait instead of spinning on an accept that fails.
      retry_.expires_after(std::chrono::milliseconds(100));
      retry_.async_wait([self = shared_from_this()](error_code) { self->accept(); });
      return;
    }
    // Over a cap, the new connection is closed as `socket` goes out of scope.
    const auto peer = socket.remote_endpoint(ec);
    if (!ec) {
      if (auto slot = state_->connections.admit(peer.address()))
        serve_connection(std::move(socket), peer.address(), state_, std::move(*slot));
    }
    accept();
  }

  net::any_io_executor executor_;
  tcp::acceptor acceptor_;
  net::steady_timer retry_;
  std::shared_ptr<ServiceState> state_;
};

}  // namespace

std::optional<unsigned short> start_sync_service(WorkerPool& pool, SharedVault& vault, SyncConsent& consent,
                                                 EventSink& events, std::ostream& out, std::ostream& err,
                                                 const SyncServiceOptions& options) {
  auto state = std::make_shared<ServiceState>(vault, consent, events, out, options);
  const auto where = options.address + ":" + std::to_string(options.port);
  state->notices.print("Sync server listening on " + where);

  error_code ec;
  const auto address = net::ip::make_address_v4(options.address, ec);
  auto listener = std::make_shared<Listener>(pool.executor(), state);
  if (!ec) ec = listener->listen(tcp::endpoint(address, options.port));
  if (ec) {
    err << "fatal: the sync service cannot listen on " << where << ": " << ec.message() << std::endl;
    return std::nullopt;
  }
  listener->accept();
  return listener->port();
}

}  // namespace lockwell::sync
