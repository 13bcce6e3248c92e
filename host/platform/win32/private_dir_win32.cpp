#include <windows.h>

#include "host/platform/win32/win32_error.hpp"
#include "host/private_dir.hpp"

namespace lockwell {

// Windows has no mode bits worth imitating: a new folder inherits its parent's access list, and
// the data folder sits in the roaming application data folder, which is the user's alone.
Status make_private_dirs(const std::filesystem::path& dir) {
  std::filesystem::path partial;
  for (const auto& part : dir) {
    partial /= part;
    if (CreateDirectoryW(partial.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) continue;
    // A drive ("C:") or an existing folder the user may not create in refuses otherwise; only a
    // missing folder is a failure.
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(partial.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return win32_error(error);
  }
  if (dir.empty()) return ok_status();
  // The last part may be an existing file, which CreateDirectoryW reports only as existing.
  const DWORD attributes = GetFileAttributesW(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return last_win32_error();
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return win32_error(ERROR_DIRECTORY);
  return ok_status();
}

Status make_private_data_dir(const std::filesystem::path& dir) { return make_private_dirs(dir); }

}  // namespace lockwell
