#include <windows.h>

#include "host/platform/win32/win32_handle.hpp"
#include "host/store/file_bytes.hpp"

namespace lockwell {

FileBytes read_file_bytes(const std::filesystem::path& path) {
  using enum FileBytes::State;
  // Every sharing mode: another program's open handle must not make the store unreadable, nor
  // this read refuse a save's replacement. Backup semantics lets a folder open, to be told apart.
  Win32Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? missing : unreadable, {}};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return {unreadable, {}};
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {missing, {}};
  // Pipes and devices answer GetFileType otherwise.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return {unreadable, {}};
  std::string text;
  char chunk[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) return {unreadable, {}};
    if (got == 0) return {read, std::move(text)};
    text.append(chunk, got);
  }
}

}  // namespace lockwell
