#pragma once
// The bytes a store load reads, one implementation per platform. A folder in the file's place
// counts as missing, since no save could replace it either; anything but a regular file is
// unreadable, and is read without waiting (a pipe in its place cannot hang the load).
#include <filesystem>
#include <string>

namespace lockwell {

struct FileBytes {
  enum class State { missing, read, unreadable } state;
  std::string bytes;  // empty unless read
};

// Reads to the end of what it opened, whatever size the file had a moment before.
FileBytes read_file_bytes(const std::filesystem::path& path);

}  // namespace lockwell
