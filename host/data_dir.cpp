#include "host/data_dir.hpp"

#include <cstdlib>

#include "host/config.hpp"

namespace lockwell {

namespace {

// The XDG rules say a relative value is invalid and must be ignored, not resolved against the
// working folder (which would scatter store files wherever the program was started).
std::filesystem::path absolute_from_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path{};
}

}  // namespace

Result<std::filesystem::path> default_data_dir() {
  auto base = absolute_from_env("XDG_DATA_HOME");
  if (base.empty()) {
    auto home = absolute_from_env("HOME");
    if (home.empty()) return fail("No data folder: neither XDG_DATA_HOME nor HOME names an absolute path.");
    base = home / ".local" / "share";
  }
  return base / config::identifier;
}

}  // namespace lockwell
