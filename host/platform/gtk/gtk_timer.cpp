/*
 * Runs a task once on the GLib main context after a delay, unless the returned timer is destroyed
 * first. The source owns a heap copy of the task and frees it when the source is destroyed, fired
 * or not.
 */
#include "host/platform/gtk/gtk_timer.hpp"

#include <glib.h>

namespace lockwell::gtk {

namespace {

class TimeoutSource : public PendingTimer {
 public:
  TimeoutSource(std::chrono::milliseconds delay, Task task)
      : source_(g_timeout_source_new(static_cast<guint>(delay.count()))) {
    g_source_set_callback(
        source_,
        [](gpointer data) -> gboolean {
          (*static_cast<Task*>(data))();
          return G_SOURCE_REMOVE;
        },
        new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
    // A null context means the global default one, which the GTK main loop runs.
    g_source_attach(source_, nullptr);
  }
  TimeoutSource(const TimeoutSource&) = delete;
  TimeoutSource& operator=(const TimeoutSource&) = delete;

  // Holding a reference keeps the source valid after it has fired, when destroying it does nothing.
  ~TimeoutSource() override {
    g_source_destroy(source_);
    g_source_unref(source_);
  }

 private:
  GSource* source_;
};

}  // namespace

std::unique_ptr<PendingTimer> start_timer(std::chrono::milliseconds delay, Task task) {
  return std::make_unique<TimeoutSource>(delay, std::move(task));
}

}  // namespace lockwell::gtk
