#pragma once
// Start-up of the GTK back end: display, window, web view, and the main loop.
#include <memory>
#include <stdexcept>

#include "host/platform/gtk/gtk_app_window.hpp"
#include "host/platform/gtk/wkg_webview.hpp"
#include "host/platform/main_thread.hpp"

namespace lockwell::gtk {

// A failure that ends the process with status 101.
struct StartupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class GtkShell {
 public:
  // Throws StartupError when there is no display.
  explicit GtkShell(int& argc, char**& argv);
  ~GtkShell();

  // Creates the web view inside the window. Throws StartupError when it cannot be made.
  WebViewHost& create_web_view(WebViewOptions options, WebViewHooks hooks);

  GtkAppWindow& window() { return *window_; }

  // Every close that does not come from the page itself (the window manager's, the web view's,
  // and SIGTERM, which is how a desktop session or a service manager ends its processes) calls
  // `request` instead of closing the window.
  void on_close_request(Task request);

  // Shows the window and runs until it closes.
  void run();

 private:
  std::unique_ptr<GtkAppWindow> window_;
  std::unique_ptr<WebViewHost> web_view_;
  Task close_request_;
  guint sigterm_source_ = 0;
};

}  // namespace lockwell::gtk
