#include "host/store/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace lockwell {

namespace {

Error os_error(int error = errno) { return fail(os_error_text(error)); }

// Only folders made here get 0700; folders that already exist keep their mode.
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

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // close() can report a failed delayed write, so its result counts.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return os_error();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return ok_status();
}

// Without this the rename itself may be lost in a power failure.
Status sync_dir(const std::filesystem::path& dir) {
  FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) return os_error();
  return ok_status();
}

Status write_temp_and_rename(const std::filesystem::path& path, const std::filesystem::path& dir,
                             std::string_view bytes) {
  // A hidden sibling in the same folder, so the rename never crosses file systems. Appended piece
  // by piece: GCC 12 at -O3 reports a false -Wrestrict overlap for "." + std::string.
  std::string name = ".";
  name += path.filename().string();
  name += ".XXXXXX";
  std::string temp = (dir / name).string();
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

std::string os_error_text(int error) {
  return std::system_category().message(error) + " (os error " + std::to_string(error) + ")";
}

Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  const auto dir = path.parent_path();
  if (auto made = make_private_dirs(dir); !made) return made;
  return write_temp_and_rename(path, dir, bytes);
}

}  // namespace lockwell
