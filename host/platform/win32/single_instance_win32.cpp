#include <windows.h>

#include <boost/asio/post.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "host/instance_channel.hpp"
#include "host/platform/win32/win32_error.hpp"
#include "host/platform/win32/win32_handle.hpp"
#include "host/single_instance.hpp"

namespace lockwell {

namespace {

// A copy that hangs, or a client that connects and says nothing, must not hold the other side.
constexpr DWORD patience_ms = 2000;

struct Names {
  std::wstring mutex;
  std::wstring pipe;
};

// The mutex in this session's namespace; pipes have no session namespace, so the session's number
// is part of the pipe's name (another session's copy is another user's, or another desktop's).
Result<Names> instance_names(const std::filesystem::path& data_dir) {
  const auto name = instance_name(data_dir);
  if (!name) return Error{name.error()};
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  const std::wstring wide(name->begin(), name->end());  // ASCII: the identifier and hex digits
  return Names{L"Local\\" + wide, L"\\\\.\\pipe\\" + wide + L"-" + std::to_wstring(session)};
}

enum class Outcome { done, failed, stopped };

// Waits for an overlapped call on `pipe` that `started` began: up to `limit_ms`, or until `stop`
// (when given) is set. A call that does not finish is cancelled before the buffers it uses go.
Outcome finish(HANDLE pipe, BOOL started, OVERLAPPED& io, HANDLE stop, DWORD limit_ms, DWORD& transferred) {
  if (!started) {
    const DWORD error = GetLastError();
    if (error == ERROR_PIPE_CONNECTED) return Outcome::done;
    if (error != ERROR_IO_PENDING) return Outcome::failed;
    const HANDLE events[] = {io.hEvent, stop};
    const DWORD woke = WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, limit_ms);
    if (woke != WAIT_OBJECT_0) {
      CancelIo(pipe);
      GetOverlappedResult(pipe, &io, &transferred, TRUE);
      return woke == WAIT_OBJECT_0 + 1 ? Outcome::stopped : Outcome::failed;
    }
  }
  return GetOverlappedResult(pipe, &io, &transferred, FALSE) ? Outcome::done : Outcome::failed;
}

class PipeCalls {
 public:
  PipeCalls(HANDLE pipe, HANDLE stop)
      : pipe_(pipe), stop_(stop), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  Outcome connect() {
    auto io = fresh();
    DWORD ignored = 0;
    return finish(pipe_, ConnectNamedPipe(pipe_, &io), io, stop_, INFINITE, ignored);
  }

  // Up to the first line break, within max_request bytes; nothing when none came in time.
  std::optional<std::string> read_line() {
    std::string line;
    char chunk[max_request];
    while (line.find('\n') == std::string::npos) {
      if (line.size() >= max_request) return std::nullopt;
      auto io = fresh();
      DWORD got = 0;
      const auto want = static_cast<DWORD>(max_request - line.size());
      if (finish(pipe_, ReadFile(pipe_, chunk, want, nullptr, &io), io, stop_, patience_ms, got) !=
              Outcome::done ||
          got == 0)
        return std::nullopt;
      line.append(chunk, got);
    }
    return line.substr(0, line.find('\n'));
  }

  bool write(std::string_view bytes) {
    auto io = fresh();
    DWORD written = 0;
    const auto size = static_cast<DWORD>(bytes.size());
    return finish(pipe_, WriteFile(pipe_, bytes.data(), size, nullptr, &io), io, stop_, patience_ms,
                  written) == Outcome::done &&
           written == size;
  }

  bool ready() const { return static_cast<bool>(event_); }

 private:
  OVERLAPPED fresh() {
    OVERLAPPED io{};
    io.hEvent = event_.get();
    return io;
  }

  HANDLE pipe_;
  HANDLE stop_;
  Win32Handle event_;
};

void serve(Win32Handle pipe, HANDLE stop, boost::asio::thread_pool::executor_type executor,
           std::function<void(std::string)> present) {
  PipeCalls calls(pipe.get(), stop);
  if (!calls.ready()) return;
  for (;;) {
    const auto connected = calls.connect();
    if (connected == Outcome::stopped) return;
    if (connected == Outcome::done) {
      if (auto line = calls.read_line()) {
        boost::asio::post(executor, [present, id = startup_id_of(*line)] { present(id); });
        calls.write(presented);
        FlushFileBuffers(pipe.get());
      }
    }
    DisconnectNamedPipe(pipe.get());
    if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return;
  }
}

Status try_present(const std::wstring& pipe_name, std::string_view startup_id) {
  // Identification only: the running copy has no business acting as this process.
  Win32Handle pipe(CreateFileW(pipe_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                               nullptr));
  if (!pipe) return last_win32_error();
  PipeCalls calls(pipe.get(), nullptr);
  if (!calls.ready()) return last_win32_error();
  if (!calls.write(startup_id_of(startup_id) + "\n")) return last_win32_error();
  const auto answer = calls.read_line();
  if (!answer || *answer + "\n" != presented) return win32_error(ERROR_PIPE_NOT_CONNECTED);
  return ok_status();
}

}  // namespace

struct SingleInstance::Held {
  Win32Handle mutex;
  std::wstring pipe_name;
  Win32Handle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::thread listener;

  ~Held() {
    if (!listener.joinable()) return;
    SetEvent(stop.get());
    listener.join();
  }
};

// The mutex's existence is the lock: whoever creates it holds the folder until its last handle
// closes, which the system does when the process dies.
Result<std::optional<SingleInstance>> SingleInstance::claim(const std::filesystem::path& data_dir) {
  auto names = instance_names(data_dir);
  if (!names) return Error{names.error()};
  Win32Handle mutex(CreateMutexW(nullptr, FALSE, names->mutex.c_str()));
  if (!mutex) return last_win32_error();
  if (GetLastError() == ERROR_ALREADY_EXISTS) return std::optional<SingleInstance>();
  auto held = std::make_unique<Held>();
  held->mutex = std::move(mutex);
  held->pipe_name = std::move(names->pipe);
  return std::optional<SingleInstance>(SingleInstance(std::move(held)));
}

SingleInstance::SingleInstance(std::unique_ptr<Held> held) : held_(std::move(held)) {}
SingleInstance::SingleInstance(SingleInstance&&) noexcept = default;
SingleInstance::~SingleInstance() = default;

// The pipe's default access list lets only this user (and the system and administrators) write
// to it, so no other user can raise the window. FIRST_PIPE_INSTANCE: a pipe someone made first
// under this name is refused, never listened on.
Status SingleInstance::listen(WorkerPool& pool, std::function<void(std::string startup_id)> present) {
  if (!held_->stop) return last_win32_error();
  Win32Handle pipe(CreateNamedPipeW(
      held_->pipe_name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, max_request,
      max_request, 0, nullptr));
  if (!pipe) return last_win32_error();
  held_->listener =
      std::thread(serve, std::move(pipe), held_->stop.get(), pool.executor(), std::move(present));
  return ok_status();
}

Status ask_to_present(const std::filesystem::path& data_dir, std::string_view startup_id,
                      std::chrono::milliseconds patience) {
  auto names = instance_names(data_dir);
  if (!names) return Error{names.error()};
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    auto answered = try_present(names->pipe, startup_id);
    if (answered || std::chrono::steady_clock::now() >= deadline) return answered;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace lockwell
