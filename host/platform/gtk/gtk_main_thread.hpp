#pragma once
#include "host/platform/main_thread.hpp"

namespace lockwell::gtk {

// Runs a task on the GLib main context, at once when already on it.
void run_on_main(Task task);

}  // namespace lockwell::gtk
