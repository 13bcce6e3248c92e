/*
 * Reads a whole regular file and sorts the outcome into read, missing or unreadable, with a folder
 * at the path counted as missing.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "host/file_io.hpp"
#include "host/store/file_bytes.hpp"

namespace lockwell {

FileBytes read_file_bytes(const std::filesystem::path& path) {
  using enum FileBytes::State;
  // O_NONBLOCK keeps open from waiting for a writer on a FIFO, which the S_ISREG check then turns
  // away.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return {errno == ENOENT || errno == ENOTDIR ? missing : unreadable, {}};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return {unreadable, {}};
  if (S_ISDIR(info.st_mode)) return {missing, {}};
  if (!S_ISREG(info.st_mode)) return {unreadable, {}};
  auto text = read_to_end(fd.get());
  if (!text) return {unreadable, {}};
  return {read, std::move(*text)};
}

}  // namespace lockwell
