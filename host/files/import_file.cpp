#include "host/files/import_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "host/file_io.hpp"
#include "host/os_error.hpp"

namespace lockwell::files {

namespace {

Error unreadable(std::string_view reason) {
  return fail("The file could not be read: " + std::string(reason));
}

Error too_large() { return fail("The file is larger than 50 MB."); }

}  // namespace

Result<std::string> read_import_file(const std::filesystem::path& path) {
  // O_NONBLOCK: a named pipe chosen in the dialog would otherwise hold the open until a writer came.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return unreadable(os_error_text(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return unreadable(os_error_text(errno));
  if (!S_ISREG(info.st_mode)) return unreadable("it is not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > max_import_bytes) return too_large();
  auto bytes = read_to_end(fd.get());
  if (!bytes) return unreadable(bytes.error());
  // It may have grown while it was read.
  if (bytes->size() > max_import_bytes) return too_large();
  return bytes;
}

}  // namespace lockwell::files
