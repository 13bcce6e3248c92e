#include "host/data_dir.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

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

Result<std::filesystem::path> runtime_dir() {
  if (auto session = absolute_from_env("XDG_RUNTIME_DIR"); !session.empty()) return session;
  std::error_code ignored;
  auto temp = std::filesystem::temp_directory_path(ignored);
  if (temp.empty()) temp = "/tmp";
  auto dir = temp / ("lockwell-" + std::to_string(::geteuid()));
  (void)::mkdir(dir.c_str(), 0700);
  // lstat: a link here, even to a private folder, may be someone else's.
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 077) != 0)
    return fail("the runtime folder " + dir.string() + " is not this user's private folder");
  return dir;
}

}  // namespace lockwell
