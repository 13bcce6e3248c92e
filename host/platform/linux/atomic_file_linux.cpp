#include "host/store/atomic_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "host/file_io.hpp"
#include "host/os_error.hpp"
#include "host/private_dir.hpp"
#include "host/store/temp_names.hpp"

namespace lockwell {

namespace {

// Without this the rename itself may be lost in a power failure.
Status sync_dir(const std::filesystem::path& dir) {
  FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) return os_error();
  return ok_status();
}

// The file a save of `path` replaces: `path` itself, or the file its link names (through a chain
// of links too), so the link stays and the save reaches its target.
Result<std::filesystem::path> link_target(std::filesystem::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code error;
    const auto target = std::filesystem::read_symlink(path, error);
    if (error) return os_error(error.value());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return os_error(ELOOP);
}

Status write_temp_and_rename(const std::filesystem::path& path, const std::filesystem::path& dir,
                             std::string_view bytes) {
  std::string temp = (dir / (temp_prefix(path) + std::string(temp_suffix))).string();
  // mkostemp makes a new file (O_EXCL) with mode 0600, so the secret never sits in a file others
  // could read, not even briefly.
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return os_error();

  auto written = write_all(fd.get(), bytes);
  if (written && ::fsync(fd.get()) != 0) written = os_error();
  if (written && !fd.close()) written = os_error();
  if (written && ::rename(temp.c_str(), path.c_str()) != 0) written = os_error();
  if (!written) {
    ::unlink(temp.c_str());
    return written;
  }
  // The new content is in place by now; a failure here still counts, because the rename may
  // not yet survive a power failure.
  return sync_dir(dir);
}

}  // namespace

Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  if (auto made = make_private_dirs(path.parent_path()); !made) return made;
  const auto target = link_target(path);
  if (!target) return Error{target.error()};
  return write_temp_and_rename(*target, target->parent_path(), bytes);
}

void remove_leftover_temp_files(const std::filesystem::path& path,
                                std::chrono::system_clock::time_point started) {
  const auto target = link_target(path);
  if (!target) return;
  const auto dir = target->parent_path();
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!folder) return;
  const auto prefix = temp_prefix(*target);
  while (const dirent* entry = ::readdir(folder.get())) {
    if (!is_temp_name(entry->d_name, prefix)) continue;
    // Not following links: a link by this name is not one of ours, and unlink removes a name only.
    struct stat info {};
    if (::fstatat(::dirfd(folder.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const auto written = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                         std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::nanoseconds(info.st_mtim.tv_nsec));
    if (S_ISREG(info.st_mode) && written < started) (void)::unlinkat(::dirfd(folder.get()), entry->d_name, 0);
  }
}

}  // namespace lockwell
