/*
 * Copies byte by byte between std::string and std::u8string, which are distinct types in C++20.
 */
#include "host/path_text.hpp"

namespace lockwell {

std::string path_text(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return {text.begin(), text.end()};
}

std::filesystem::path text_path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace lockwell
