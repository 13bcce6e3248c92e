#pragma once
// The page's event subscriptions and the ordered delivery of host events to them. emit() may be
// called from any thread; events reach the page on the main thread in the order they were emitted.
#include <boost/json/value.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/bridge/event_sink.hpp"
#include "host/platform/main_thread.hpp"

namespace lockwell {

class EventHub : public EventSink {
 public:
  // `deliver` runs on the main thread with the event name, the subscription ids to hand it to,
  // and the payload; it is what evaluates the call into the page.
  using Deliver = std::function<void(const std::string& event, const std::vector<std::uint64_t>& ids,
                                     const boost::json::value& payload)>;

  EventHub(RunOnMain run_on_main, Deliver deliver);

  void emit(std::string_view event, boost::json::value payload) override;

  // Main thread only.
  std::uint64_t listen(std::string event);
  void unlisten(const std::string& event, std::uint64_t id);
  bool has_listeners(std::string_view event) const;
  // A page (re)load ends every subscription; events queued for the old page are dropped.
  void reset();

 private:
  struct Pending {
    std::string event;
    boost::json::value payload;
  };

  void drain();

  RunOnMain run_on_main_;
  Deliver deliver_;

  std::mutex queue_mutex_;
  std::deque<Pending> queue_;

  std::map<std::string, std::vector<std::uint64_t>, std::less<>> subscriptions_;
  std::uint64_t next_id_ = 1;
};

}  // namespace lockwell
