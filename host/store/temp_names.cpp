#include "host/store/temp_names.hpp"

#include <algorithm>

#include "host/path_text.hpp"

namespace lockwell {

// Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict overlap for "." + std::string.
std::string temp_prefix(const std::filesystem::path& path) {
  std::string name = ".";
  name += path_text(path.filename());
  name += ".";
  return name;
}

bool is_temp_name(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + temp_suffix.size() || !name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

}  // namespace lockwell
