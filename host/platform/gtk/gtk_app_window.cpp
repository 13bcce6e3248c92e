#include "host/platform/gtk/gtk_app_window.hpp"

#include <gdk/gdkx.h>

#include <cmath>
#include <string>

#include "host/config.hpp"

namespace lockwell::gtk {

GtkAppWindow::GtkAppWindow() : window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))) {
  g_object_ref_sink(window_);
  gtk_window_set_title(window_, std::string(config::window_title).c_str());
  gtk_window_set_decorated(window_, FALSE);
  gtk_window_set_resizable(window_, TRUE);
  gtk_window_set_default_size(window_, config::initial_size.width, config::initial_size.height);
  GdkGeometry hints{};
  hints.min_width = config::minimum_size.width;
  hints.min_height = config::minimum_size.height;
  gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
}

GtkAppWindow::~GtkAppWindow() { g_object_unref(window_); }

void GtkAppWindow::record_press(const GdkEventButton& event) {
  last_press_ = {event.button, static_cast<int>(std::lround(event.x_root)),
                 static_cast<int>(std::lround(event.y_root)), event.time};
}

void GtkAppWindow::present(const std::string& startup_id) {
  if (!startup_id.empty()) gtk_window_set_startup_id(window_, startup_id.c_str());
  // Window managers refuse focus to a request without a recent time, and a later start is no
  // input event of ours; the X server's clock gives the current one.
  guint32 now = GDK_CURRENT_TIME;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk && GDK_IS_X11_WINDOW(gdk)) now = gdk_x11_get_server_time(gdk);
  gtk_window_present_with_time(window_, now);
}

void GtkAppWindow::minimize() { gtk_window_iconify(window_); }

void GtkAppWindow::toggle_maximize() {
  if (is_maximized())
    gtk_window_unmaximize(window_);
  else
    gtk_window_maximize(window_);
}

// The page's own close, after its writes: no delete-event, which would ask the page again.
void GtkAppWindow::close() {
  if (closed_) return;
  closed_ = true;
  gtk_widget_destroy(GTK_WIDGET(window_));
}

// The page asks for the move a moment after the press. If the button is already up by then, a
// move started now would follow the pointer until the next click, so it is not started.
bool GtkAppWindow::button_still_down() const {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!gdk) return false;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(gdk)));
  GdkModifierType mask{};
  gdk_window_get_device_position(gdk, pointer, nullptr, nullptr, &mask);
  const guint button_masks[] = {GDK_BUTTON1_MASK, GDK_BUTTON2_MASK, GDK_BUTTON3_MASK};
  return last_press_.button >= 1 && last_press_.button <= 3 &&
         (mask & button_masks[last_press_.button - 1]) != 0;
}

void GtkAppWindow::start_dragging() {
  if (!button_still_down()) return;
  gtk_window_begin_move_drag(window_, static_cast<gint>(last_press_.button), last_press_.x_root,
                             last_press_.y_root, last_press_.time);
}

GdkWindowState GtkAppWindow::state() const {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  return gdk ? gdk_window_get_state(gdk) : GdkWindowState{};
}

Size GtkAppWindow::inner_size() const {
  int w = 0, h = 0;
  gtk_window_get_size(window_, &w, &h);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return {w * scale, h * scale};
}

Size GtkAppWindow::outer_size() const { return inner_size(); }  // no decorations

Position GtkAppWindow::inner_position() const {
  int x = 0, y = 0;
  gtk_window_get_position(window_, &x, &y);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return {x * scale, y * scale};
}

Position GtkAppWindow::outer_position() const { return inner_position(); }

double GtkAppWindow::scale_factor() const { return gtk_widget_get_scale_factor(GTK_WIDGET(window_)); }
bool GtkAppWindow::is_maximized() const { return gtk_window_is_maximized(window_); }
bool GtkAppWindow::is_minimized() const { return (state() & GDK_WINDOW_STATE_ICONIFIED) != 0; }
bool GtkAppWindow::is_focused() const { return gtk_window_is_active(window_); }
bool GtkAppWindow::is_visible() const { return gtk_widget_is_visible(GTK_WIDGET(window_)); }
bool GtkAppWindow::is_fullscreen() const { return (state() & GDK_WINDOW_STATE_FULLSCREEN) != 0; }
std::string GtkAppWindow::title() const {
  const char* t = gtk_window_get_title(window_);
  return t ? t : "";
}

}  // namespace lockwell::gtk
