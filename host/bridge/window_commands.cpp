#include "host/bridge/window_commands.hpp"

#include "host/bridge/args.hpp"
#include "host/config.hpp"

namespace lockwell {

namespace {

boost::json::value to_json(Size size) { return {{"width", size.width}, {"height", size.height}}; }
boost::json::value to_json(Position position) { return {{"x", position.x}, {"y", position.y}}; }

// Operations that name their window: there is only "main".
Status check_label(const boost::json::object& args, std::string_view command) {
  auto label = args::require_string(args, "label", command);
  if (!label) return Error{label.error()};
  if (*label != config::window_label) return fail("window not found");
  return ok_status();
}

Result<boost::json::value> act(const boost::json::object& args, std::string_view command, bool labelled,
                               void (AppWindow::*action)(), AppWindow& window) {
  if (labelled) {
    if (auto checked = check_label(args, command); !checked) return Error{checked.error()};
  }
  (window.*action)();
  return boost::json::value(nullptr);
}

}  // namespace

bool WindowCommands::call(std::string_view command, std::string_view op, const boost::json::object& args,
                          Reply reply) {
  auto& w = window_;
  if (op == "minimize")
    reply(act(args, command, true, &AppWindow::minimize, w));
  else if (op == "toggle_maximize")
    reply(act(args, command, true, &AppWindow::toggle_maximize, w));
  else if (op == "close")
    reply(act(args, command, true, &AppWindow::close, w));
  else if (op == "start_dragging")
    reply(act(args, command, false, &AppWindow::start_dragging, w));
  else if (op == "internal_toggle_maximize")
    reply(act(args, command, false, &AppWindow::toggle_maximize, w));
  else if (op == "inner_size")
    reply(to_json(w.inner_size()));
  else if (op == "outer_size")
    reply(to_json(w.outer_size()));
  else if (op == "inner_position")
    reply(to_json(w.inner_position()));
  else if (op == "outer_position")
    reply(to_json(w.outer_position()));
  else if (op == "scale_factor")
    reply(boost::json::value(w.scale_factor()));
  else if (op == "is_maximized")
    reply(boost::json::value(w.is_maximized()));
  else if (op == "is_minimized")
    reply(boost::json::value(w.is_minimized()));
  else if (op == "is_focused")
    reply(boost::json::value(w.is_focused()));
  else if (op == "is_visible")
    reply(boost::json::value(w.is_visible()));
  else if (op == "is_fullscreen")
    reply(boost::json::value(w.is_fullscreen()));
  else if (op == "is_decorated")
    reply(boost::json::value(false));
  else if (op == "is_resizable")
    reply(boost::json::value(true));
  else if (op == "title")
    reply(boost::json::value(w.title()));
  else if (op == "theme")
    reply(boost::json::value(nullptr));  // the window follows the system; the page draws its own theme
  else
    return false;
  return true;
}

bool WebviewCommands::call(std::string_view, std::string_view op, const boost::json::object&, Reply reply) {
  // The web view fills the window exactly.
  if (op == "webview_size")
    reply(to_json(window_.inner_size()));
  else if (op == "webview_position")
    reply(to_json(Position{0, 0}));
  else
    return false;
  return true;
}

bool AppCommands::call(std::string_view, std::string_view op, const boost::json::object&, Reply reply) {
  if (op == "version")
    reply(boost::json::value(config::version));
  else if (op == "identifier")
    reply(boost::json::value(config::identifier));
  else if (op == "name")
    reply(boost::json::value(config::product_name));
  else
    return false;
  return true;
}

}  // namespace lockwell
