#pragma once
// A clipboard shared with other programs: the test copies "elsewhere" as another program would.
#include <string>

#include "host/platform/clipboard.hpp"

namespace lockwell::testing {

class FakeClipboard : public platform::SecretClipboard {
 public:
  Status set_secret(std::string_view text, Task replaced) override {
    content = std::string(text);
    replaced_ = std::move(replaced);
    ours_ = true;
    return ok_status();
  }
  void clear() override {
    if (!ours_) return;
    content.clear();
    ours_ = false;
  }
  void copy_elsewhere(std::string text) {
    content = std::move(text);
    if (!ours_) return;
    ours_ = false;
    replaced_();
  }

  std::string content;

 private:
  bool ours_ = false;
  Task replaced_;
};

}  // namespace lockwell::testing
