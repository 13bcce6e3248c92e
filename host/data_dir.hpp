#pragma once
// Where the application keeps its per-user files: the XDG data folder of the application
// identifier. Tests point XDG_DATA_HOME at a temporary folder so they never touch the user's own.
#include <filesystem>

#include "host/result.hpp"

namespace lockwell {

// $XDG_DATA_HOME/<identifier>, or $HOME/.local/share/<identifier> when XDG_DATA_HOME is unset,
// empty or relative. Fails only when neither variable gives an absolute folder.
Result<std::filesystem::path> default_data_dir();

}  // namespace lockwell
