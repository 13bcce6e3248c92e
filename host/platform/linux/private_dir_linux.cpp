#include "host/private_dir.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/file_io.hpp"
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
  // fchmod on what O_NOFOLLOW opened: the user's link to a folder elsewhere keeps that folder's
  // mode, and no link swapped in after the check can turn the change onto another file.
  FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // A link fails as ELOOP, or as ENOTDIR with O_DIRECTORY; a file in the place failed above.
  if (fd.get() < 0) return errno == ELOOP || errno == ENOTDIR ? ok_status() : Status(os_error());
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return os_error();
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) == 0) return ok_status();
  if (::fchmod(fd.get(), info.st_mode & 07700) != 0) return os_error();
  return ok_status();
}

}  // namespace lockwell
