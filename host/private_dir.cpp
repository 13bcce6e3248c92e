#include "host/private_dir.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include "host/os_error.hpp"

namespace lockwell {

Status make_private_dirs(const std::filesystem::path& dir) {
  std::filesystem::path partial;
  for (const auto& part : dir) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    // An existing ancestor may refuse mkdir with EACCES; only a missing folder is a failure.
    const int error = errno;
    struct stat info {};
    if (::stat(partial.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return os_error(error);
  }
  if (dir.empty()) return ok_status();
  // The last part may be an existing file, which mkdir reports only as EEXIST.
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return os_error();
  if (!S_ISDIR(info.st_mode)) return os_error(ENOTDIR);
  return ok_status();
}

Status make_private_data_dir(const std::filesystem::path& dir) {
  if (auto made = make_private_dirs(dir); !made) return made;
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return os_error();
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) == 0) return ok_status();
  if (::chmod(dir.c_str(), info.st_mode & 07700) != 0) return os_error();
  return ok_status();
}

}  // namespace lockwell
