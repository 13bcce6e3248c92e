#pragma once
// The system clipboard, for secrets only: what is put there is marked so that clipboard managers
// and histories keep no copy of it. Main thread only.
#include <string_view>

#include "host/platform/main_thread.hpp"
#include "host/result.hpp"

namespace lockwell::platform {

class SecretClipboard {
 public:
  virtual ~SecretClipboard() = default;
  // Puts `text` on the clipboard in place of whatever it held. `replaced` runs on the main thread
  // if another copy (this program's or any other's) later takes its place, but not when
  // set_secret or clear does. The clipboard keeps its own copy of `text`, wiped when it goes.
  virtual Status set_secret(std::string_view text, Task replaced) = 0;
  // Empties the clipboard if it still holds the last secret set; otherwise does nothing.
  virtual void clear() = 0;
};

}  // namespace lockwell::platform
