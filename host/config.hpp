#pragma once
// Everything the host is configured with is compiled in: identity, the window and the
// permission set that decides which plug-in calls the page may make.
#include <string_view>

namespace lockwell::config {

inline constexpr std::string_view product_name = "Lockwell";
inline constexpr std::string_view version = LOCKWELL_VERSION;
inline constexpr std::string_view identifier = LOCKWELL_APP_ID;
inline constexpr std::string_view window_label = "main";
inline constexpr std::string_view window_title = "lockwell-desktop";

// The private origin the page is served from. It must not change between runs: local
// storage (the auto-lock preference) is kept per origin.
inline constexpr std::string_view scheme = "lockwell";
inline constexpr std::string_view origin = "lockwell://localhost";
inline constexpr std::string_view entry_url = "lockwell://localhost/";

struct WindowSize {
  int width;
  int height;
};
inline constexpr WindowSize initial_size{1124, 768};
inline constexpr WindowSize minimum_size{800, 600};

inline constexpr unsigned short sync_port = 8080;

// True when the page in the window `label` may call the plug-in command `name`.
bool permits(std::string_view label, std::string_view name);

}  // namespace lockwell::config
