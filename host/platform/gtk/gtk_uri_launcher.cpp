#include "host/platform/gtk/gtk_uri_launcher.hpp"

#include <gio/gio.h>

namespace lockwell::gtk {

Status GioUriLauncher::launch(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return ok_status();
  std::string message = error ? error->message : "no program is registered for this address";
  g_clear_error(&error);
  return fail("Failed to open the address: " + message);
}

}  // namespace lockwell::gtk
