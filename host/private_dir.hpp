#pragma once
// Folders that hold the vault: only their owner may list or enter them.
#include <filesystem>

#include "host/result.hpp"

namespace lockwell {

// Creates `dir` and its missing parents with mode 0700; folders that exist keep their mode.
Status make_private_dirs(const std::filesystem::path& dir);

// As make_private_dirs, and takes group and other access away from `dir` itself when it exists
// already and belongs to this user (an older run, or the web view, may have made it 0755). A
// link in the place of `dir` is left as it is, and so is the mode of the folder it names.
Status make_private_data_dir(const std::filesystem::path& dir);

}  // namespace lockwell
