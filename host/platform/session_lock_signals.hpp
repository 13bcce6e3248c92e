#pragma once
// The desktop's signals that the vault should lock: the screen saver came on, the machine is about
// to sleep, or the login session was told to lock.
#include <functional>

namespace lockwell::platform {

enum class LockReason { screensaver, sleep, session };

class SessionLockSignals {
 public:
  using Handler = std::function<void(LockReason)>;
  virtual ~SessionLockSignals() = default;
  // Starts listening without waiting for anything; `handler` runs on the main thread once per
  // signal. Signals whose source cannot be reached are reported once to the log and left out.
  virtual void start(Handler handler) = 0;
};

}  // namespace lockwell::platform
