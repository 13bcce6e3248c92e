#include <windows.h>

#include "host/platform/win32/win32_error.hpp"
#include "host/platform/win32/win32_handle.hpp"
#include "host/store/damaged_file.hpp"
#include "host/store/damaged_name.hpp"

namespace lockwell {

namespace {

bool is_gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The copy CopyFileW made, on the disk before the save replaces the original.
Status flush(const std::filesystem::path& backup) {
  Win32Handle file(
      CreateFileW(backup.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file || !FlushFileBuffers(file.get())) {
    const DWORD error = GetLastError();
    file.close();
    DeleteFileW(backup.c_str());
    return win32_error(error);
  }
  return ok_status();
}

}  // namespace

Result<std::optional<std::filesystem::path>> keep_damaged_file(const std::filesystem::path& path,
                                                               std::chrono::system_clock::time_point now) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (is_gone(error)) return std::optional<std::filesystem::path>();
    return win32_error(error);
  }
  // As on Linux: a link's target, like a file on a volume without hard links (FAT), is kept as a
  // copy of its bytes; anything else gets a second name, so nothing need be read.
  bool copy = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  for (int attempt = 1;; ++attempt) {
    const auto backup = damaged_backup_path(path, now, attempt);
    if (!copy) {
      if (CreateHardLinkW(backup.c_str(), path.c_str(), nullptr)) return std::optional(backup);
      const DWORD error = GetLastError();
      if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) continue;
      if (is_gone(error)) return std::optional<std::filesystem::path>();
      if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED && error != ERROR_TOO_MANY_LINKS)
        return win32_error(error);
      copy = true;
    }
    if (!CopyFileW(path.c_str(), backup.c_str(), TRUE)) {
      const DWORD error = GetLastError();
      if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) continue;
      return win32_error(error);
    }
    if (auto flushed = flush(backup); !flushed) return Error{flushed.error()};
    return std::optional(backup);
  }
}

}  // namespace lockwell
