#include "host/platform/gtk/gtk_uri_launcher.hpp"

#include <gio/gio.h>

#include "host/platform/gtk/engine_tuning.hpp"
#include "host/platform/gtk/gobject_ptr.hpp"

namespace lockwell::gtk {

Status GioUriLauncher::launch(const std::string& uri) {
  // The browser may run the same engine: the web view's tuning is not meant for it.
  GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
  for (const auto& option : engine_options) g_app_launch_context_unsetenv(context.get(), option.name);
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), context.get(), &error)) return ok_status();
  std::string message = error ? error->message : "no program is registered for this address";
  g_clear_error(&error);
  return fail("Failed to open the address: " + message);
}

}  // namespace lockwell::gtk
