#pragma once
// The names keep_damaged_file gives its backups, on every platform.
#include <chrono>
#include <filesystem>

namespace lockwell {

// "<name>.damaged-<UTC time>" beside `path` for the first attempt, then "…-2", "…-3" for later
// ones when a backup of the same second is there already.
std::filesystem::path damaged_backup_path(const std::filesystem::path& path,
                                          std::chrono::system_clock::time_point now, int attempt);

}  // namespace lockwell
