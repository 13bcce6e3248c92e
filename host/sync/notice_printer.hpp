#pragma once
// The service's lines on standard output. Requests are served on several threads at once; each
// line is written whole and flushed, so a reader of the output never sees two lines interleaved
// or a line held back in a buffer.
#include <mutex>
#include <ostream>
#include <string_view>

namespace lockwell::sync {

class NoticePrinter {
 public:
  explicit NoticePrinter(std::ostream& out) : out_(out) {}

  void print(std::string_view line) {
    const std::lock_guard lock(mutex_);
    out_ << line << '\n' << std::flush;
  }

 private:
  std::mutex mutex_;
  std::ostream& out_;
};

}  // namespace lockwell::sync
