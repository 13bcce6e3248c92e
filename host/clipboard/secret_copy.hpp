#pragma once
// A copied secret that clears itself: after its delay the clipboard is emptied, unless something
// else was copied in the meantime, which is then left alone. One secret at a time; a new copy
// replaces the old one and starts the delay afresh. Main thread only.
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "host/platform/clipboard.hpp"
#include "host/platform/timer.hpp"

namespace lockwell::clipboard {

class SecretCopy {
 public:
  SecretCopy(platform::SecretClipboard& clipboard, StartTimer start_timer)
      : clipboard_(clipboard), start_timer_(std::move(start_timer)) {}
  SecretCopy(const SecretCopy&) = delete;
  SecretCopy& operator=(const SecretCopy&) = delete;

  // `clear_after` nothing: it stays until something else is copied or clear() is called.
  Status copy(std::string_view text, std::optional<std::chrono::milliseconds> clear_after);
  // Empties the clipboard now if it still holds the secret (the vault locks, the app quits).
  void clear();

 private:
  platform::SecretClipboard& clipboard_;
  StartTimer start_timer_;
  std::unique_ptr<PendingTimer> expiry_;
};

}  // namespace lockwell::clipboard
