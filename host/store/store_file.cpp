#include "host/store/store_file.hpp"

#include <boost/json/parse.hpp>

#include "host/store/file_bytes.hpp"

namespace lockwell {

StoreFile read_store_file(const std::filesystem::path& path) {
  using enum StoreFile::State;
  const auto file = read_file_bytes(path);
  if (file.state == FileBytes::State::missing) return {missing, {}};
  if (file.state == FileBytes::State::unreadable) return {unreadable, {}};

  // Whatever a save wrote must load again: values nest as deep as the page sends them, and the
  // file adds one level, so the parser's default limit of 32 would lose a store at the edge.
  boost::json::parse_options options;
  options.max_depth = 1024;
  std::error_code error;
  auto value = boost::json::parse(file.bytes, error, {}, options);
  if (error || !value.is_object()) return {unreadable, {}};
  return {read, std::move(value.get_object())};
}

}  // namespace lockwell
