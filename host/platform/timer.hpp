#pragma once
// One-shot timers on the main thread. The platform provides the one implementation.
#include <chrono>
#include <functional>
#include <memory>

#include "host/platform/main_thread.hpp"

namespace lockwell {

// A started timer; destroying it before it fires cancels it.
class PendingTimer {
 public:
  virtual ~PendingTimer() = default;
};

// Runs `task` once on the main thread after `delay`.
using StartTimer = std::function<std::unique_ptr<PendingTimer>(std::chrono::milliseconds delay, Task task)>;

}  // namespace lockwell
