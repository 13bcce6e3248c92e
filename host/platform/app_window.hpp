#pragma once
// What the core needs from the one window and its web view. Called on the main thread only.
#include <string>

namespace lockwell {

struct Size {
  int width;
  int height;
};
struct Position {
  int x;
  int y;
};

class AppWindow {
 public:
  virtual ~AppWindow() = default;

  virtual void minimize() = 0;
  virtual void toggle_maximize() = 0;
  // Closes at once, without asking the page: the page itself asks for this once its writes are done.
  virtual void close() = 0;
  // Starts a system move with the mouse press the window saw last.
  virtual void start_dragging() = 0;

  virtual Size inner_size() const = 0;  // physical pixels
  virtual Size outer_size() const = 0;
  virtual Position inner_position() const = 0;
  virtual Position outer_position() const = 0;
  virtual double scale_factor() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual std::string title() const = 0;
};

}  // namespace lockwell
