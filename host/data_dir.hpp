#pragma once
// Where the application keeps its per-user files: the XDG data folder of the application
// identifier. Tests point XDG_DATA_HOME at a temporary folder so they never touch the user's own.
#include <filesystem>

#include "host/result.hpp"

namespace lockwell {

// $XDG_DATA_HOME/<identifier>, or $HOME/.local/share/<identifier> when XDG_DATA_HOME is unset,
// empty or relative. Fails only when neither variable gives an absolute folder.
Result<std::filesystem::path> default_data_dir();

// Where the files go that matter only while a copy runs and must outlive the data folder:
// $XDG_RUNTIME_DIR, which the session makes for this user alone. When it is unset, empty or
// relative, <temporary folder>/lockwell-<uid>, made with mode 0700 and refused unless it is a
// folder of this user's that nobody else may enter (someone else may have made it first).
Result<std::filesystem::path> runtime_dir();

}  // namespace lockwell
