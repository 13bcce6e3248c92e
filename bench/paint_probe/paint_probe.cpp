// Waits until a window shows a colour at a spot, for the start-up benchmark: exits 0 once the
// first viewable window of that name has the colour at the window's own (x, y), 1 on timeout.
// One X connection polled every 2 ms: spawning a screenshot tool for each look would itself take
// tens of milliseconds of the two cores the programs under test are starting on.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A window may go away between finding it and reading it: those errors only mean "look again".
int ignore_error(Display*, XErrorEvent*) { return 0; }

bool named(Display* display, Window window, std::string_view name) {
  char* title = nullptr;
  if (XFetchName(display, window, &title) == 0 || title == nullptr) return false;
  const bool same = name == title;
  XFree(title);
  XWindowAttributes attributes;
  return same && XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

Window find(Display* display, Window window, std::string_view name) {
  if (named(display, window, name)) return window;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) found = find(display, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

enum class Seen { nothing, other, colour };

// `nothing` when the window can't be read (gone, or unmapped), which sends the probe looking again.
Seen shows(Display* display, Window window, int x, int y, unsigned long colour) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return Seen::nothing;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffffUL;
  XDestroyImage(image);
  return pixel == colour ? Seen::colour : Seen::other;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: paint_probe WINDOW-NAME X Y RRGGBB TIMEOUT-MS\n");
    return 2;
  }
  const std::string_view name = argv[1];
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  const unsigned long colour = std::strtoul(argv[4], nullptr, 16);
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::atol(argv[5]));
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) {
    std::fprintf(stderr, "paint_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignore_error);
  // The window is looked for again only once it can't be read: walking the whole tree every 2 ms
  // would cost the X server more than reading one pixel.
  Window window = 0;
  while (Clock::now() < deadline) {
    if (window == 0) window = find(display.get(), DefaultRootWindow(display.get()), name);
    if (window != 0) {
      const auto seen = shows(display.get(), window, x, y, colour);
      if (seen == Seen::colour) return 0;
      if (seen == Seen::nothing) window = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 1;
}
