#pragma once
// The one undecorated top-level window, as the core sees it.
#include <gtk/gtk.h>

#include "host/platform/app_window.hpp"

namespace lockwell::gtk {

class GtkAppWindow : public AppWindow {
 public:
  GtkAppWindow();
  ~GtkAppWindow() override;
  GtkAppWindow(const GtkAppWindow&) = delete;
  GtkAppWindow& operator=(const GtkAppWindow&) = delete;

  GtkWindow* widget() const { return window_; }
  // Start-dragging needs the press that began it; the web view reports every press here.
  void record_press(const GdkEventButton& event);

  // Shows the window above the others and gives it focus, as asked by a later start of the
  // program; `startup_id` is the launch id that start was given (empty when none).
  void present(const std::string& startup_id);

  void minimize() override;
  void toggle_maximize() override;
  void close() override;
  void start_dragging() override;

  Size inner_size() const override;
  Size outer_size() const override;
  Position inner_position() const override;
  Position outer_position() const override;
  double scale_factor() const override;
  bool is_maximized() const override;
  bool is_minimized() const override;
  bool is_focused() const override;
  bool is_visible() const override;
  bool is_fullscreen() const override;
  std::string title() const override;

 private:
  GdkWindowState state() const;
  bool button_still_down() const;

  GtkWindow* window_;
  bool closed_ = false;
  struct Press {
    guint button = 0;
    int x_root = 0;
    int y_root = 0;
    guint32 time = 0;
  } last_press_;
};

}  // namespace lockwell::gtk
