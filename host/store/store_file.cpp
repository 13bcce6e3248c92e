#include "host/store/store_file.hpp"

#include <boost/json/parse.hpp>

#include <fstream>
#include <string>

namespace lockwell {

std::optional<boost::json::object> read_store_file(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string text(size, '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) return std::nullopt;

  // Whatever a save wrote must load again: values nest as deep as the page sends them, and the
  // file adds one level, so the parser's default limit of 32 would lose a store at the edge.
  boost::json::parse_options options;
  options.max_depth = 1024;
  auto value = boost::json::parse(text, error, {}, options);
  if (error || !value.is_object()) return std::nullopt;
  return std::move(value.get_object());
}

}  // namespace lockwell
