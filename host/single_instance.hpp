#pragma once
// One running copy per data folder. Two copies would each keep their own vault in memory and the
// later save would silently replace the other's changes, so the first copy holds a lock named
// after the data folder (released when the process dies) and listens beside it; a later start
// asks it to show its window and leaves. Linux: a flock'd file and a socket in the runtime folder
// (see runtime_dir), so deleting the data folder while the app runs releases nothing. Windows: a
// named mutex and a named pipe, which live in the kernel's namespace, not in the data folder.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/result.hpp"
#include "host/worker_pool.hpp"

namespace lockwell {

class SingleInstance {
 public:
  // Takes the lock of `data_dir`, which need not exist. Nothing when another process holds it; an
  // error when the runtime folder or the lock file cannot be opened.
  static Result<std::optional<SingleInstance>> claim(const std::filesystem::path& data_dir);

  SingleInstance(SingleInstance&&) noexcept;
  SingleInstance& operator=(SingleInstance&&) = delete;
  ~SingleInstance();

  // Answers later starts on the pool: `present` runs on a worker with the startup id the later
  // start was given (empty when none) and must show the window. Only this user's processes are
  // heard.
  Status listen(WorkerPool& pool, std::function<void(std::string startup_id)> present);

 private:
  struct Held;  // the platform's lock and listener
  explicit SingleInstance(std::unique_ptr<Held> held);

  std::unique_ptr<Held> held_;
};

// Asks the copy that holds `data_dir`'s lock to show its window, passing `startup_id` on. Keeps
// trying for up to `patience`, since that copy may still be starting.
Status ask_to_present(const std::filesystem::path& data_dir, std::string_view startup_id,
                      std::chrono::milliseconds patience);

}  // namespace lockwell
