#pragma once
// Paths as UTF-8 text and back on every platform. A path's string() is the narrow encoding of the
// system, which on Windows is the ANSI code page: a non-Latin name would not survive it.
#include <filesystem>
#include <string>
#include <string_view>

namespace lockwell {

std::string path_text(const std::filesystem::path& path);
std::filesystem::path text_path(std::string_view utf8);

}  // namespace lockwell
