/*
 * Turns a close request into an event when the page listens, with a timer that closes the window
 * unless hold() drops it first.
 */
#include "host/bridge/close_handshake.hpp"

namespace lockwell {

CloseHandshake::CloseHandshake(Task close_window, EventHub& events, StartTimer start_timer,
                               std::chrono::milliseconds grace)
    : close_window_(std::move(close_window)),
      events_(events),
      start_timer_(std::move(start_timer)),
      grace_(grace) {}

void CloseHandshake::request() {
  // A deadline still held means the page was already asked.
  if (deadline_) return;
  if (!events_.has_listeners(close_requested_event)) return close_window_();
  deadline_ = start_timer_(grace_, close_window_);
  events_.emit(close_requested_event, nullptr);
}

void CloseHandshake::hold() { deadline_.reset(); }

}  // namespace lockwell
