#pragma once
// Reading a file the user chose to import: whole, and only when it is small enough to be an
// export of passwords rather than something chosen by mistake.
#include <cstdint>
#include <filesystem>
#include <string>

#include "host/result.hpp"

namespace lockwell::files {

constexpr std::uint64_t max_import_bytes = 50ULL * 1024 * 1024;

// The file's bytes; a refusal names the problem (too large, not a file, the system's error) and
// never the content. The size is checked before anything is read.
Result<std::string> read_import_file(const std::filesystem::path& path);

}  // namespace lockwell::files
