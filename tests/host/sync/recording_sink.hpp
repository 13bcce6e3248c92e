#pragma once
// An EventSink that keeps what it is given; the service emits from worker threads.
#include <mutex>
#include <string>
#include <vector>

#include "host/bridge/event_sink.hpp"

namespace lockwell::testing {

struct RecordedEvent {
  std::string name;
  boost::json::value payload;
};

class RecordingSink : public EventSink {
 public:
  void emit(std::string_view event, boost::json::value payload) override {
    const std::lock_guard lock(mutex_);
    events_.push_back({std::string(event), std::move(payload)});
  }
  std::vector<RecordedEvent> events() const {
    const std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
};

}  // namespace lockwell::testing
