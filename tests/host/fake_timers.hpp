#pragma once
// Timers that fire when the test says so, and report whether they were cancelled.
#include <chrono>
#include <memory>
#include <vector>

#include "host/platform/timer.hpp"

namespace lockwell::testing {

struct FakeTimers {
  struct Started {
    std::chrono::milliseconds delay;
    Task task;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<Started>> started;

  StartTimer starter() {
    return [this](std::chrono::milliseconds delay, Task task) {
      struct Handle : PendingTimer {
        std::shared_ptr<Started> timer;
        ~Handle() override { timer->cancelled = true; }
      };
      auto handle = std::make_unique<Handle>();
      handle->timer = std::make_shared<Started>(Started{delay, std::move(task)});
      started.push_back(handle->timer);
      return handle;
    };
  }
};

}  // namespace lockwell::testing
