/*
 * Times the gaps between polls by putting a wrapper around GLib's own poll function.
 */
#include "host/diagnostics/main_loop_probe.hpp"

#include <glib.h>

#include "host/diagnostics/trace.hpp"

namespace lockwell::diagnostics {

namespace {

GPollFunc system_poll = nullptr;
gint64 threshold_us = 0;
gint64 last_poll_end = 0;

gint timed_poll(GPollFD* fds, guint count, gint timeout) {
  const gint64 start = g_get_monotonic_time();
  // Zero means no poll has ended yet, so the first is skipped. With an 8 ms threshold, a gap of
  // 12500 µs logs 12.5.
  if (last_poll_end != 0 && start - last_poll_end > threshold_us)
    trace::mark("main-busy", static_cast<double>(start - last_poll_end) / 1000.0);
  const gint result = system_poll(fds, count, timeout);
  last_poll_end = g_get_monotonic_time();
  return result;
}

}  // namespace

void probe_main_loop(std::chrono::milliseconds threshold) {
  // Installing twice would save timed_poll as system_poll, and it would call itself forever.
  if (system_poll) return;
  threshold_us = std::chrono::duration_cast<std::chrono::microseconds>(threshold).count();
  system_poll = g_main_context_get_poll_func(nullptr);
  g_main_context_set_poll_func(nullptr, timed_poll);
}

}  // namespace lockwell::diagnostics
