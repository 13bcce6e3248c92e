/*
 * Keeps one running copy per data folder by an exclusive file lock, and lets a later start reach
 * that copy through a Unix socket beside the lock file. claim takes the lock or returns an empty
 * optional; its holder can then listen, while a start that came second can use ask_to_present. The
 * request is one line with a startup id, and the fixed answer goes out only after the callback has
 * returned. Held ties lock and socket together, so both are given up when the SingleInstance is
 * destroyed.
 */
#include "host/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>

#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "host/data_dir.hpp"
#include "host/file_io.hpp"
#include "host/instance_channel.hpp"
#include "host/os_error.hpp"

namespace lockwell {

namespace {

namespace net = boost::asio;
using local = net::local::stream_protocol;

// The kernel reports who connected, so nothing the peer sends is needed to decide; a failed query
// counts as another user.
bool from_this_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Each pending handler holds a shared reference, so the listener outlives the call that started it
// and goes once no accept or read is outstanding.
class PresentListener : public std::enable_shared_from_this<PresentListener> {
 public:
  PresentListener(local::acceptor acceptor, std::function<void(std::string)> present)
      : acceptor_(std::move(acceptor)), present_(std::move(present)) {}

  // An accept that fails ends the listening: a later start then only fails to raise the window.
  void accept() {
    acceptor_.async_accept([self = shared_from_this()](boost::system::error_code ec, local::socket socket) {
      if (ec) return;
      if (from_this_user(socket.native_handle()))
        self->serve(std::make_shared<local::socket>(std::move(socket)));
      self->accept();
    });
  }

 private:
  void serve(std::shared_ptr<local::socket> socket) {
    auto request = std::make_shared<std::string>();
    // The handler holds the socket and the buffer because both must outlive the read. A line with
    // no newline within max_request bytes fails the read, and the connection closes unanswered.
    net::async_read_until(
        *socket, net::dynamic_buffer(*request, max_request), '\n',
        [self = shared_from_this(), socket, request](boost::system::error_code ec, std::size_t n) {
          if (ec) return;
          // n counts the newline: for "abc\n" it is 4, and the 3 characters before it are passed
          // on.
          self->present_(startup_id_of(std::string_view(*request).substr(0, n - 1)));
          net::async_write(*socket, net::buffer(presented),
                           [socket](boost::system::error_code, std::size_t) {});
        });
  }

  local::acceptor acceptor_;
  std::function<void(std::string)> present_;
};

struct InstanceFiles {
  std::filesystem::path lock;
  std::filesystem::path socket;
};

// In the runtime folder, so deleting the data folder leaves the lock held.
Result<InstanceFiles> instance_files(const std::filesystem::path& data_dir) {
  auto runtime = runtime_dir();
  if (!runtime) return Error{runtime.error()};
  const auto stem = instance_name(data_dir);
  if (!stem) return Error{stem.error()};
  return InstanceFiles{*runtime / (*stem + ".lock"), *runtime / (*stem + ".sock")};
}

Status try_present(const std::filesystem::path& socket_path, std::string_view startup_id) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const auto& name = socket_path.native();
  if (name.size() >= sizeof address.sun_path) return os_error(ENAMETOOLONG);
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);

  FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return os_error();
  // A copy that hangs must not keep this start waiting.
  const timeval limit{2, 0};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return os_error();

  const std::string request = startup_id_of(startup_id) + "\n";
  // With MSG_NOSIGNAL a connection the other copy has closed gives an error here, not a SIGPIPE
  // that would end this process.
  if (::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
    return os_error();
  char answer[presented.size()];
  if (::recv(fd.get(), answer, sizeof answer, MSG_WAITALL) != static_cast<ssize_t>(sizeof answer))
    return os_error(errno ? errno : ECONNRESET);
  return ok_status();
}

}  // namespace

// Owned through a pointer, so moving a SingleInstance neither closes the lock nor unlinks the
// socket.
struct SingleInstance::Held {
  int lock_fd;
  std::filesystem::path socket_path;
  bool listening = false;

  ~Held() {
    // Gone before the lock is let go, so the next copy never finds a socket nobody answers.
    if (listening) ::unlink(socket_path.c_str());
    ::close(lock_fd);
  }
};

Result<std::optional<SingleInstance>> SingleInstance::claim(const std::filesystem::path& data_dir) {
  auto files = instance_files(data_dir);
  if (!files) return Error{files.error()};
  // Never removed: a lock file deleted while another start opens it would let two copies run.
  FileDescriptor fd(::open(files->lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) return os_error();
  // The lock belongs to the open file, so the kernel drops it even when the process crashes. A
  // lock held elsewhere gives the empty optional, not an error.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::optional<SingleInstance>();
    return os_error();
  }
  return std::optional<SingleInstance>(
      SingleInstance(std::make_unique<Held>(fd.release(), std::move(files->socket))));
}

SingleInstance::SingleInstance(std::unique_ptr<Held> held) : held_(std::move(held)) {}
SingleInstance::SingleInstance(SingleInstance&&) noexcept = default;
SingleInstance::~SingleInstance() = default;

// Needs an object that still holds its claim, since the unlink below relies on the lock. The
// callback runs on the pool's executor, not within this call.
Status SingleInstance::listen(WorkerPool& pool, std::function<void(std::string startup_id)> present) {
  const auto& socket_path = held_->socket_path;
  // Holding the lock, any socket here is left from a copy that died.
  ::unlink(socket_path.c_str());
  boost::system::error_code ec;
  local::acceptor acceptor(pool.executor());
  if (socket_path.native().size() >= sizeof(sockaddr_un::sun_path)) return os_error(ENAMETOOLONG);
  acceptor.open(local(), ec);
  if (!ec) acceptor.bind(local::endpoint(socket_path.native()), ec);
  if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) return fail(ec.message());
  held_->listening = true;
  std::make_shared<PresentListener>(std::move(acceptor), std::move(present))->accept();
  return ok_status();
}

Status ask_to_present(const std::filesystem::path& data_dir, std::string_view startup_id,
                      std::chrono::milliseconds patience) {
  auto files = instance_files(data_dir);
  if (!files) return Error{files.error()};
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // One try is made even with zero patience. The lock's holder may not be listening yet, so
    // failures are retried: with 250 ms and instant failures, tries fall near 0, 100, 200 and 300
    // ms, and the last error is returned.
    auto answered = try_present(files->socket, startup_id);
    if (answered || std::chrono::steady_clock::now() >= deadline) return answered;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace lockwell
