#include "host/store/store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <boost/json/parse.hpp>

#include <cerrno>

#include "host/file_io.hpp"

namespace lockwell {

StoreFile read_store_file(const std::filesystem::path& path) {
  using enum StoreFile::State;
  // Non-blocking, so a pipe in the file's place cannot hang the load.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return {errno == ENOENT || errno == ENOTDIR ? missing : unreadable, {}};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return {unreadable, {}};
  if (S_ISDIR(info.st_mode)) return {missing, {}};
  if (!S_ISREG(info.st_mode)) return {unreadable, {}};
  const auto text = read_to_end(fd.get());
  if (!text) return {unreadable, {}};

  // Whatever a save wrote must load again: values nest as deep as the page sends them, and the
  // file adds one level, so the parser's default limit of 32 would lose a store at the edge.
  boost::json::parse_options options;
  options.max_depth = 1024;
  std::error_code error;
  auto value = boost::json::parse(*text, error, {}, options);
  if (error || !value.is_object()) return {unreadable, {}};
  return {read, std::move(value.get_object())};
}

}  // namespace lockwell
