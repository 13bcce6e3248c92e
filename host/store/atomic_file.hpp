#pragma once
// Crash-safe replacement of a whole file. A failed replacement leaves the old file as it was and
// nothing beside it; a crash at any moment leaves the complete old or the complete new content,
// never a mix (a killed process may leave its hidden temporary file behind).
#include <chrono>
#include <filesystem>
#include <string_view>

#include "host/result.hpp"

namespace lockwell {

// Creates the file's folder and missing parents (mode 0700), writes `bytes` to a 0600 sibling,
// flushes it to disk and renames it over `path`. When `path` is a link, the file it names is
// replaced so, in that file's folder, and the link stays. Errors are the system's own text.
Status replace_file(const std::filesystem::path& path, std::string_view bytes);

// Removes the hidden temporary files a killed replace_file(path) left beside the file it writes
// (the link's target, when `path` is a link): regular files by the name it gives them, last
// written before `started`, so a save still running is never touched. Links and anything else
// stay; failures are left for the next start.
void remove_leftover_temp_files(const std::filesystem::path& path,
                                std::chrono::system_clock::time_point started);

}  // namespace lockwell
