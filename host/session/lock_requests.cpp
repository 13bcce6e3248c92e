/*
 * Subscribes to the desktop's lock signals and emits each one to the page as an event carrying its
 * reason as a word.
 */
#include "host/session/lock_requests.hpp"

#include <boost/json/object.hpp>

namespace lockwell::session {

namespace {

std::string_view reason_name(platform::LockReason reason) {
  switch (reason) {
    case platform::LockReason::screensaver:
      return "screensaver";
    case platform::LockReason::sleep:
      return "sleep";
    case platform::LockReason::session:
      return "session";
  }
  // Only a value outside the enumerators gets here; the page still receives a reason it knows.
  return "session";
}

}  // namespace

void forward_lock_requests(platform::SessionLockSignals& signals, EventSink& events) {
  signals.start([&events](platform::LockReason reason) {
    events.emit(lock_requested_event, boost::json::object{{"reason", reason_name(reason)}});
  });
}

}  // namespace lockwell::session
