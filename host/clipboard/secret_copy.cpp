/*
 * Keeps at most one expiry timer, started only after the secret was set.
 */
#include "host/clipboard/secret_copy.hpp"

namespace lockwell::clipboard {

Status SecretCopy::copy(std::string_view text, std::optional<std::chrono::milliseconds> clear_after) {
  // Dropped first, or the old timer could clear the new secret early.
  expiry_.reset();
  auto set = clipboard_.set_secret(text, [this] { expiry_.reset(); });
  if (!set) return set;
  if (clear_after) expiry_ = start_timer_(*clear_after, [this] { clipboard_.clear(); });
  return ok_status();
}

void SecretCopy::clear() {
  expiry_.reset();
  clipboard_.clear();
}

}  // namespace lockwell::clipboard
