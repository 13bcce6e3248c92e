#pragma once
// The names replace_file gives its temporary files, on every platform: "." + the file's name +
// "." + six letters and digits, a hidden sibling in the same folder so the rename never crosses
// file systems, and a name remove_leftover_temp_files can tell from the user's own files.
#include <filesystem>
#include <string>
#include <string_view>

namespace lockwell {

// mkstemp replaces these with as many letters and digits.
inline constexpr std::string_view temp_suffix = "XXXXXX";

// The temporary file's name up to its random part.
std::string temp_prefix(const std::filesystem::path& path);

bool is_temp_name(std::string_view name, std::string_view prefix);

}  // namespace lockwell
