#pragma once
// The host commands of the secret clipboard. Like every host command they run on the main thread
// and are not subject to the permission set.
#include "host/bridge/host_commands.hpp"
#include "host/clipboard/secret_copy.hpp"

namespace lockwell::clipboard {

// copy_secret: puts `text` (a string) on the clipboard, marked as a secret, and clears it after
//   `clearAfterMs` (1000 to 3600000, or null for never) unless something else was copied since.
// clear_secret_clipboard: clears it now if it still holds that secret.
// `copy` must outlive `commands`.
void register_clipboard_commands(HostCommands& commands, SecretCopy& copy);

}  // namespace lockwell::clipboard
