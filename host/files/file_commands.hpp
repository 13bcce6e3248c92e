#pragma once
// The page's import and export of whole files. The page never names a path: each command shows
// the system's dialog and works on the path the user chose there. Reading and writing run on the
// worker pool; the answer comes from there.
#include "host/bridge/host_commands.hpp"
#include "host/platform/file_dialogs.hpp"
#include "host/worker_pool.hpp"

namespace lockwell::files {

// open_import_file {}: {"name": the file's name without its folder, "data": its bytes as Base64},
//   or null when the user cancels. Files over 50 MB are refused.
// save_export_file {suggestedName, data}: writes the Base64 `data`, whole or not at all, with mode
//   0600, where the user chooses (`suggestedName` pre-filled); true when written, false when the
//   user cancels.
// `dialogs` and `pool` must outlive `commands`.
void register_file_commands(HostCommands& commands, platform::FileDialogs& dialogs, WorkerPool& pool);

}  // namespace lockwell::files
