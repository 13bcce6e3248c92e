/*
 * Derives a fixed-length name from a data folder's path by hashing it, and filters the line a
 * later start sends. The two functions share no state.
 */
#include "host/instance_channel.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "host/config.hpp"
#include "host/os_error.hpp"
#include "host/path_text.hpp"

namespace lockwell {

Result<std::string> instance_name(const std::filesystem::path& data_dir) {
  std::error_code error;
  auto folder = std::filesystem::absolute(data_dir, error);
  if (!error) folder = std::filesystem::weakly_canonical(folder, error);
  if (error) return os_error(error.value());
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char c : path_text(folder)) hash = (hash ^ c) * 0x100000001b3;
  // Sixteen digits and the terminating zero; the padding keeps leading zeros.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(config::identifier) + "-" + hex;
}

std::string startup_id_of(std::string_view line) {
  // A space or line break drops the whole id; an empty line also gives an empty string.
  const bool printable = std::all_of(line.begin(), line.end(), [](char c) { return c > 0x20 && c < 0x7f; });
  return printable ? std::string(line) : std::string();
}

}  // namespace lockwell
