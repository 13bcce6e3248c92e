/*
 * Wraps the POSIX calls so that short transfers and interrupted calls are carried on, and other
 * errors are returned.
 */
#include "host/file_io.hpp"

#include <unistd.h>

#include <cerrno>

#include "host/os_error.hpp"

namespace lockwell {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// The descriptor is given up before the result is known, so the destructor cannot close it again
// even after a failure.
bool FileDescriptor::close() { return ::close(std::exchange(fd_, -1)) == 0; }

Result<std::string> read_to_end(int fd) {
  std::string text;
  char chunk[64 * 1024];
  for (;;) {
    const auto got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return text;
    if (got > 0)
      text.append(chunk, static_cast<std::size_t>(got));
    else if (errno != EINTR)
      return os_error();
  }
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return os_error();
    }
    // write() may take only part of the bytes; the next round sends the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return ok_status();
}

}  // namespace lockwell
