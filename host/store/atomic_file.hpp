#pragma once
// Crash-safe replacement of a whole file: a crash or a failure at any moment leaves either the
// complete old content or the complete new content, never a mix and never a stray temporary file
// (short of the process being killed between the two).
#include <filesystem>
#include <string_view>

#include "host/result.hpp"

namespace lockwell {

// Creates the file's folder and missing parents (mode 0700), writes `bytes` to a 0600 sibling,
// flushes it to disk and renames it over `path`. Errors are the system's own text.
Status replace_file(const std::filesystem::path& path, std::string_view bytes);

// "Permission denied (os error 13)": the form every file error of the store takes.
std::string os_error_text(int error);

}  // namespace lockwell
