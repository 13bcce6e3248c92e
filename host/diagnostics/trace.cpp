/*
 * Writes timestamped lines to one log file that stays open once started; the mutex keeps lines
 * from different threads whole.
 */
#include "host/diagnostics/trace.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace lockwell::trace {

namespace {

std::mutex file_mutex;
std::FILE* file = nullptr;
std::atomic<bool> on{false};

double epoch_ms() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(now).count();
}

}  // namespace

bool start(const std::filesystem::path& path) {
  std::lock_guard lock(file_mutex);
  // A second start keeps the first file and ignores the new path.
  if (file) return true;
  file = std::fopen(path.c_str(), "we");
  on = file != nullptr;
  return on;
}

bool enabled() { return on; }

void mark(std::string_view label, std::optional<double> figure) {
  if (!on) return;
  // Taken before the lock, so waiting for another thread does not shift the time, though lines may
  // land slightly out of order.
  const double at = epoch_ms();
  std::lock_guard lock(file_mutex);
  std::fprintf(file, "%.3f %.*s", at, static_cast<int>(label.size()), label.data());
  if (figure) std::fprintf(file, " %.3f", *figure);
  std::fputc('\n', file);
  // Flushed at once: the benchmark reads the log while the app runs, and may kill it.
  std::fflush(file);
}

}  // namespace lockwell::trace
