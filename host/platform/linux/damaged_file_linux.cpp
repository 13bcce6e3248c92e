#include "host/store/damaged_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/file_io.hpp"
#include "host/os_error.hpp"
#include "host/store/damaged_name.hpp"

namespace lockwell {

namespace {

// The same bytes, in the new file `out` at `to`, which is removed again when they cannot be
// copied.
Status copy_bytes(const std::filesystem::path& from, FileDescriptor& out, const std::filesystem::path& to) {
  FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  Result<std::string> bytes = in.get() < 0 ? Result<std::string>(os_error()) : read_to_end(in.get());
  auto written = bytes ? write_all(out.get(), *bytes) : Status(Error{bytes.error()});
  if (written && ::fsync(out.get()) != 0) written = os_error();
  if (written && !out.close()) written = os_error();
  if (!written) ::unlink(to.c_str());
  return written;
}

}  // namespace

Result<std::optional<std::filesystem::path>> keep_damaged_file(const std::filesystem::path& path,
                                                               std::chrono::system_clock::time_point now) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::optional<std::filesystem::path>();
    return os_error();
  }
  // A hard link to a link would be one more link, to whatever the save writes next; a link's
  // target, like a file on a file system without hard links, is kept as a copy of its bytes.
  bool copy = S_ISLNK(info.st_mode);
  for (int attempt = 1;; ++attempt) {
    const auto backup = damaged_backup_path(path, now, attempt);
    if (!copy) {
      // A second name for the same bytes: nothing is read, so even a file this user cannot read
      // is kept, and the old name keeps its content until the save's rename replaces it.
      if (::link(path.c_str(), backup.c_str()) == 0) {
        // The shared inode is about to lose its old name; a mode this user cannot set stays as it
        // is. NOFOLLOW: were the name swapped for a link, its target is not ours to change.
        [[maybe_unused]] const int kept_mode =
            ::fchmodat(AT_FDCWD, backup.c_str(), 0600, AT_SYMLINK_NOFOLLOW);
        return std::optional(backup);
      }
      const int error = errno;
      if (error == EEXIST) continue;
      if (error == ENOENT) return std::optional<std::filesystem::path>();
      if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) return os_error(error);
      copy = true;
    }
    FileDescriptor out(::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) {
      if (errno == EEXIST) continue;
      return os_error();
    }
    if (auto copied = copy_bytes(path, out, backup); !copied) return Error{copied.error()};
    return std::optional(backup);
  }
}

}  // namespace lockwell
