#include "host/store/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "host/file_io.hpp"
#include "host/os_error.hpp"
#include "host/private_dir.hpp"

namespace lockwell {

namespace {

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

Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  const auto dir = path.parent_path();
  if (auto made = make_private_dirs(dir); !made) return made;
  return write_temp_and_rename(path, dir, bytes);
}

}  // namespace lockwell
