#include "host/store/store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json/parse.hpp>

#include <cerrno>
#include <optional>
#include <string>

namespace lockwell {

namespace {

// The whole content of an open file, or nothing when a read fails.
std::optional<std::string> read_to_end(int fd) {
  std::string text;
  char chunk[64 * 1024];
  for (;;) {
    const auto got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return text;
    if (got > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      return std::nullopt;
    }
  }
}

}  // namespace

StoreFile read_store_file(const std::filesystem::path& path) {
  using enum StoreFile::State;
  // Non-blocking, so a pipe in the file's place cannot hang the load.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {errno == ENOENT || errno == ENOTDIR ? missing : unreadable, {}};
  struct stat info {};
  std::optional<std::string> text;
  const bool stat_ok = ::fstat(fd, &info) == 0;
  if (stat_ok && S_ISREG(info.st_mode)) text = read_to_end(fd);
  ::close(fd);
  if (stat_ok && S_ISDIR(info.st_mode)) return {missing, {}};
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
