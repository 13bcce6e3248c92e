#pragma once
// An unreadable store file is never destroyed: before the first save replaces it, its bytes are
// kept beside it as "<name>.damaged-<UTC time>" (for instance
// "lockwell_secure.dat.damaged-20250611T093000Z"), readable by the owner only.
#include <chrono>
#include <filesystem>
#include <optional>

#include "host/result.hpp"

namespace lockwell {

// The backup's path; nothing when there is no longer a file to keep. A failure leaves every file
// as it was.
Result<std::optional<std::filesystem::path>> keep_damaged_file(const std::filesystem::path& path,
                                                               std::chrono::system_clock::time_point now);

}  // namespace lockwell
