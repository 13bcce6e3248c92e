#include "host/platform/gtk/gtk_main_thread.hpp"

#include <glib.h>

namespace lockwell::gtk {

void run_on_main(Task task) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace lockwell::gtk
