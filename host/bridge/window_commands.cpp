/*
 * Answers the page's window, web view and application operations. A window operation is looked up
 * by name, first among the actions, which change the window, then among the queries, which read it
 * or give a fixed value. The web view and application services compare the name directly. Every
 * path that returns true has called `reply` once before returning; a name that matches nothing
 * returns false with `reply` untouched.
 */
#include "host/bridge/window_commands.hpp"

#include <array>
#include <utility>

#include "host/bridge/args.hpp"
#include "host/config.hpp"

namespace lockwell {

namespace {

// Boost.JSON turns a list of pairs that each begin with a string into an object, so 800 by 600
// gives {"width": 800, "height": 600} rather than nested arrays.
boost::json::value to_json(Size size) { return {{"width", size.width}, {"height", size.height}}; }
boost::json::value to_json(Position position) { return {{"x", position.x}, {"y", position.y}}; }

// Operations that name their window: there is only "main".
Status check_label(const boost::json::object& args, std::string_view command) {
  auto label = args::require_string(args, "label", command);
  if (!label) return Error{label.error()};
  if (*label != config::window_label) return fail("window not found");
  return ok_status();
}

struct Action {
  std::string_view name;
  bool labelled;  // takes `label`; the internal operations act on the calling window
  void (AppWindow::*run)();
};
// The count must match the entries: a larger one would leave a slot with an empty name and a null
// `run`, which an empty operation name would match and call.
constexpr std::array<Action, 5> actions{{
    {"minimize", true, &AppWindow::minimize},
    {"toggle_maximize", true, &AppWindow::toggle_maximize},
    {"close", true, &AppWindow::close},
    {"start_dragging", false, &AppWindow::start_dragging},
    {"internal_toggle_maximize", false, &AppWindow::toggle_maximize},
}};

using Query = boost::json::value (*)(const AppWindow&);
// Lambdas without captures convert to plain function pointers, which lets the table be constexpr.
// Each one gets the window as its argument instead.
constexpr std::array<std::pair<std::string_view, Query>, 14> queries{{
    {"inner_size", [](const AppWindow& w) { return to_json(w.inner_size()); }},
    {"outer_size", [](const AppWindow& w) { return to_json(w.outer_size()); }},
    {"inner_position", [](const AppWindow& w) { return to_json(w.inner_position()); }},
    {"outer_position", [](const AppWindow& w) { return to_json(w.outer_position()); }},
    {"scale_factor", [](const AppWindow& w) { return boost::json::value(w.scale_factor()); }},
    {"is_maximized", [](const AppWindow& w) { return boost::json::value(w.is_maximized()); }},
    {"is_minimized", [](const AppWindow& w) { return boost::json::value(w.is_minimized()); }},
    {"is_focused", [](const AppWindow& w) { return boost::json::value(w.is_focused()); }},
    {"is_visible", [](const AppWindow& w) { return boost::json::value(w.is_visible()); }},
    {"is_fullscreen", [](const AppWindow& w) { return boost::json::value(w.is_fullscreen()); }},
    {"is_decorated", [](const AppWindow&) { return boost::json::value(false); }},
    {"is_resizable", [](const AppWindow&) { return boost::json::value(true); }},
    {"title", [](const AppWindow& w) { return boost::json::value(w.title()); }},
    // The window follows the system; the page draws its own theme.
    {"theme", [](const AppWindow&) { return boost::json::value(nullptr); }},
}};

}  // namespace

bool WindowCommands::call(std::string_view command, std::string_view op, const boost::json::object& args,
                          Reply reply) {
  for (const auto& action : actions) {
    if (action.name != op) continue;
    if (action.labelled) {
      // A refused label still returns true: the operation exists and has been answered with an
      // error, and the window is left alone.
      if (auto checked = check_label(args, command); !checked) {
        reply(Error{checked.error()});
        return true;
      }
    }
    (window_.*action.run)();
    // Actions yield no value, so null tells the page that the call has been made.
    reply(boost::json::value(nullptr));
    return true;
  }
  // Queries ignore `args`, so a label sent with one is not checked.
  for (const auto& [name, query] : queries) {
    if (name != op) continue;
    reply(query(window_));
    return true;
  }
  return false;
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
