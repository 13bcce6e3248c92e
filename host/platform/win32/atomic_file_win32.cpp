#include <windows.h>

#include <array>
#include <chrono>
#include <string>
#include <system_error>

#include "host/path_text.hpp"
#include "host/platform/win32/win32_error.hpp"
#include "host/platform/win32/win32_handle.hpp"
#include "host/private_dir.hpp"
#include "host/random_bytes.hpp"
#include "host/store/atomic_file.hpp"
#include "host/store/temp_names.hpp"

namespace lockwell {

namespace {

// Six letters and digits, as mkstemp would choose them on Linux.
std::string random_suffix() {
  static constexpr std::string_view letters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<unsigned char, temp_suffix.size()> bytes{};
  if (!fill_random(bytes)) bytes.fill(0);
  std::string suffix;
  for (const unsigned char b : bytes) suffix.push_back(letters[b % letters.size()]);
  return suffix;
}

Status write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return last_win32_error();
    bytes.remove_prefix(written);
  }
  return ok_status();
}

}  // namespace

// No mode to set: the new file inherits the access list of its folder, which is the user's own
// (see make_private_dirs). A link in `path`'s place is replaced, not followed: links need rights
// on Windows that a user rarely has, so none is expected in the data folder.
Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  if (auto made = make_private_dirs(path.parent_path()); !made) return made;
  std::filesystem::path temp;
  Win32Handle file;
  // CREATE_NEW, like mkstemp's O_EXCL: a name someone else took is never written through.
  while (!file) {
    temp = path.parent_path() / text_path(temp_prefix(path) + random_suffix());
    file = Win32Handle(
        CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file && GetLastError() != ERROR_FILE_EXISTS) return last_win32_error();
  }

  auto written = write_all(file.get(), bytes);
  if (written && !FlushFileBuffers(file.get())) written = last_win32_error();
  if (written && !file.close()) written = last_win32_error();
  // Write-through: the call returns once the move is on the disk, as the folder's fsync ensures on
  // Linux. Wine turns the move into rename(2) and ignores the flag.
  if (written && !MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    written = last_win32_error();
  if (!written) {
    file.close();
    DeleteFileW(temp.c_str());
  }
  return written;
}

void remove_leftover_temp_files(const std::filesystem::path& path,
                                std::chrono::system_clock::time_point started) {
  const auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  const auto prefix = temp_prefix(path);
  std::error_code error;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (!is_temp_name(path_text(it->path().filename()), prefix)) continue;
    std::error_code ignored;
    if (it->is_symlink(ignored) || !it->is_regular_file(ignored)) continue;
    const auto written = it->last_write_time(ignored);
    if (!ignored && std::chrono::file_clock::to_sys(written) < started)
      std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace lockwell
