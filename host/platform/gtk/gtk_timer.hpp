#pragma once
#include "host/platform/timer.hpp"

namespace lockwell::gtk {

// A timeout on the GLib main context.
std::unique_ptr<PendingTimer> start_timer(std::chrono::milliseconds delay, Task task);

}  // namespace lockwell::gtk
