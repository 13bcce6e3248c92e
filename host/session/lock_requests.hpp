#pragma once
// Hands the desktop's lock signals to the page as "lock-requested" {"reason": "screensaver" |
// "sleep" | "session"}; the page decides, by its own setting, whether to lock.
#include <string_view>

#include "host/bridge/event_sink.hpp"
#include "host/platform/session_lock_signals.hpp"

namespace lockwell::session {

inline constexpr std::string_view lock_requested_event = "lock-requested";

// `events` must outlive `signals`' listening.
void forward_lock_requests(platform::SessionLockSignals& signals, EventSink& events);

}  // namespace lockwell::session
