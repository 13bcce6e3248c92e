#pragma once
// A close that the page did not start itself (the window manager's, the end of the session) may
// find it with store writes still to send, and their replies need the main loop that the window's
// end stops. So the request goes to the page as an event, and the page closes the window
// ("plugin:window|close") once its writes are done. A page that is not listening is not waited
// for; one that does not answer within the grace period is closed on anyway. A page with changes it
// could not save asks the user first, and holds the close meanwhile.
#include <chrono>
#include <memory>
#include <string_view>

#include "host/bridge/event_hub.hpp"
#include "host/platform/timer.hpp"

namespace lockwell {

inline constexpr std::string_view close_requested_event = "window-close-requested";

class CloseHandshake {
 public:
  CloseHandshake(Task close_window, EventHub& events, StartTimer start_timer,
                 std::chrono::milliseconds grace);

  // Main thread only. Later requests do not move the first one's deadline.
  void request();
  // Main thread only. The page has put the close to the user: the deadline goes, the page closes
  // the window itself if the user agrees, and the next request asks the page again.
  void hold();

 private:
  Task close_window_;
  EventHub& events_;
  StartTimer start_timer_;
  std::chrono::milliseconds grace_;
  std::unique_ptr<PendingTimer> deadline_;
};

}  // namespace lockwell
