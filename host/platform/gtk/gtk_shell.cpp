#include "host/platform/gtk/gtk_shell.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib-unix.h>

#include <csignal>

#include <string>

#include "host/config.hpp"
#include "host/platform/gtk/engine_tuning.hpp"
#include "host/resources.hpp"

namespace lockwell {
extern const ResourceTable host_assets;
}

namespace lockwell::gtk {

namespace {

void set_icon(GtkWindow* window) {
  const auto* entry = host_assets.find("/window-icon.png");
  auto png = entry ? inflate(*entry) : std::nullopt;
  if (!png) return;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return;
  const bool loaded = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(png->data()),
                                              png->size(), nullptr) &&
                      gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (loaded) gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

}  // namespace

GtkShell::GtkShell(int& argc, char**& argv) {
  // The window class (WM_CLASS on X11, the app id on Wayland) must equal the desktop entry's name
  // for docks to tie the window to it. GTK derives both from the program name, which it only takes
  // from argv[0] when none is set, and capitalises the class at start-up, so that is set after.
  const std::string identifier(config::identifier);
  g_set_prgname(identifier.c_str());
  g_set_application_name(std::string(config::product_name).c_str());
  tune_engine();
  if (!gtk_init_check(&argc, &argv)) throw StartupError("cannot open a display");
  gdk_set_program_class(identifier.c_str());
  // The page is always dark; the pop-ups GTK draws for it (a drop-down's list) should be too.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  window_ = std::make_unique<GtkAppWindow>();
  set_icon(window_->widget());
  g_signal_connect(window_->widget(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }),
                   nullptr);
  g_signal_connect(window_->widget(), "delete-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     auto& request = static_cast<GtkShell*>(self)->close_request_;
                     if (!request) return FALSE;
                     request();
                     return TRUE;
                   }),
                   this);
}

GtkShell::~GtkShell() {
  if (sigterm_source_) g_source_remove(sigterm_source_);
}

void GtkShell::on_close_request(Task request) {
  close_request_ = std::move(request);
  if (sigterm_source_) return;
  sigterm_source_ = g_unix_signal_add(
      SIGTERM,
      [](gpointer self) -> gboolean {
        if (auto& handler = static_cast<GtkShell*>(self)->close_request_) handler();
        return G_SOURCE_CONTINUE;
      },
      this);
}

WebViewHost& GtkShell::create_web_view(WebViewOptions options, WebViewHooks hooks) {
  web_view_ = std::make_unique<WebViewHost>(*window_, std::move(options), std::move(hooks));
  if (!web_view_->view()) throw StartupError("cannot create the web view");
  return *web_view_;
}

void GtkShell::run() {
  gtk_widget_show_all(GTK_WIDGET(window_->widget()));
  gtk_main();
  // Whoever handled the requests may be gone once this returns. A SIGTERM from here on is
  // swallowed: the process is ending anyway, and the saves that it still finishes must not be cut short.
  close_request_ = nullptr;
}

}  // namespace lockwell::gtk
