#pragma once
// What every platform's single instance shares: the name of a data folder's lock and channel, and
// the one line a later start sends the running copy ("<startup id>\n", answered "ok\n").
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/result.hpp"

namespace lockwell {

// "app.lockwell.desktop-0123456789abcdef": the identifier and FNV-1a (the same in every build) of
// the data folder's absolute path without links, so each data folder has its own. Short, for the
// 108 bytes of a Unix socket path. The folder need not exist.
Result<std::string> instance_name(const std::filesystem::path& data_dir);

// A startup id is short; a request longer than this is not one of ours.
inline constexpr std::size_t max_request = 512;
inline constexpr std::string_view presented = "ok\n";

// The id goes on to the window manager; it is printable ASCII or it is dropped.
std::string startup_id_of(std::string_view line);

}  // namespace lockwell
