#pragma once
#include "host/platform/main_thread.hpp"

namespace lockwell::gtk {

// Queues a task for the GLib main loop; tasks run there one at a time, in the order they were
// queued, and never on the calling thread.
void run_on_main(Task task);

// Main thread only, once the loop has returned: runs every task still queued.
void run_pending_main_tasks();

}  // namespace lockwell::gtk
