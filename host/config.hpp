#pragma once
// Everything the host is configured with is compiled in: identity, the window and the
// permission set that decides which plug-in calls the page may make.
#include <chrono>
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

// How long a close from outside the page waits for the page to finish its writes.
inline constexpr std::chrono::seconds close_grace{3};

inline constexpr unsigned short sync_port = 8080;

// The breach range service's origin, a build setting (the test build points it at a loopback fake).
inline constexpr std::string_view breach_service = LOCKWELL_BREACH_SERVICE;

// True when the page in the window `label` may call the plug-in command `name`.
bool permits(std::string_view label, std::string_view name);

}  // namespace lockwell::config
