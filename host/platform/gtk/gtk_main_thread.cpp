#include "host/platform/gtk/gtk_main_thread.hpp"

#include <glib.h>

#include <deque>
#include <mutex>
#include <utility>

namespace lockwell::gtk {

namespace {

std::mutex queue_mutex;
std::deque<Task> queue;
bool scheduled = false;

std::deque<Task> take_queue() {
  std::lock_guard lock(queue_mutex);
  scheduled = false;
  return std::exchange(queue, {});
}

}  // namespace

void run_on_main(Task task) {
  std::lock_guard lock(queue_mutex);
  queue.push_back(std::move(task));
  if (std::exchange(scheduled, true)) return;
  // Always a source on the default context, never g_main_context_invoke: once the loop has
  // returned no thread owns the context, and invoke would run the task at once on the caller.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer) -> gboolean {
        for (auto& queued : take_queue()) queued();
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

void run_pending_main_tasks() {
  for (auto batch = take_queue(); !batch.empty(); batch = take_queue())
    for (auto& queued : batch) queued();
}

}  // namespace lockwell::gtk
