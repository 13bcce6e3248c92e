/*
 * Decides which plug-in calls the page may make, by looking the full command name up in two fixed
 * lists. A name in neither list is refused.
 */
#include "host/config.hpp"

#include <algorithm>
#include <array>

namespace lockwell::config {

namespace {

// Adding a plug-in operation takes an entry here or in the list below, spelled in full. The
// array's count must be raised with it, and by no more: a spare slot would hold an empty name,
// which `permits` would then accept.
constexpr std::array<std::string_view, 27> granted_calls = {
    "plugin:store|load",
    "plugin:store|get",
    "plugin:store|set",
    "plugin:store|save",
    "plugin:store|clear",
    "plugin:store|has",
    "plugin:store|delete",
    "plugin:store|keys",
    "plugin:store|values",
    "plugin:store|entries",
    "plugin:store|length",
    "plugin:store|reload",
    "plugin:store|reset",
    "plugin:store|get_store",
    "plugin:store|unreadable_file",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:event|emit",
    "plugin:event|emit_to",
    "plugin:window|minimize",
    "plugin:window|toggle_maximize",
    "plugin:window|close",
    "plugin:window|start_dragging",
    "plugin:window|internal_toggle_maximize",
    "plugin:opener|open_url",
    "plugin:breach|count",
    "plugin:kdf|argon2",
};

// Read-only queries: harmless state the page may ask for.
constexpr std::array<std::string_view, 20> granted_queries = {
    "plugin:app|version",
    "plugin:app|identifier",
    "plugin:app|name",
    "plugin:window|inner_size",
    "plugin:window|outer_size",
    "plugin:window|inner_position",
    "plugin:window|outer_position",
    "plugin:window|scale_factor",
    "plugin:window|is_maximized",
    "plugin:window|is_minimized",
    "plugin:window|is_focused",
    "plugin:window|is_visible",
    "plugin:window|title",
    "plugin:window|theme",
    "plugin:window|is_decorated",
    "plugin:window|is_resizable",
    "plugin:window|is_fullscreen",
    "plugin:webview|webview_size",
    "plugin:webview|webview_position",
    "plugin:resources|close",
};

bool contains(auto& set, std::string_view name) {
  return std::find(set.begin(), set.end(), name) != set.end();
}

}  // namespace

// Both lists count alike. The comparison is exact and case-sensitive, so "plugin:store|get" passes
// from "main", while "plugin:store|Get", or the same call under another label, does not.
bool permits(std::string_view label, std::string_view name) {
  return label == window_label && (contains(granted_calls, name) || contains(granted_queries, name));
}

}  // namespace lockwell::config
