/*
 * Queues events under queue_mutex_ and hands them out in drain(), which looks up subscribers at
 * delivery, not at emission. The subscriptions and next_id_ have no lock and rely on staying on
 * the main thread.
 */
#include "host/bridge/event_hub.hpp"

#include <algorithm>

namespace lockwell {

EventHub::EventHub(RunOnMain run_on_main, Deliver deliver)
    : run_on_main_(std::move(run_on_main)), deliver_(std::move(deliver)) {}

void EventHub::emit(std::string_view event, boost::json::value payload) {
  bool schedule = false;
  {
    std::lock_guard lock(queue_mutex_);
    // A queue that already holds events has a drain on its way, which will take this one too.
    schedule = queue_.empty();
    queue_.push_back({std::string(event), std::move(payload)});
  }
  // One drain per burst: a single queue keeps emission order even when the platform's own
  // task ordering would not.
  if (schedule) run_on_main_([this] { drain(); });
}

void EventHub::drain() {
  std::deque<Pending> batch;
  {
    std::lock_guard lock(queue_mutex_);
    // Swapping releases the lock before deliver_ runs; an emit() meanwhile finds an empty queue
    // and schedules another drain.
    batch.swap(queue_);
  }
  for (auto& pending : batch) {
    auto it = subscriptions_.find(pending.event);
    if (it == subscriptions_.end() || it->second.empty()) continue;  // nobody listening: lost
    deliver_(pending.event, it->second, pending.payload);
  }
}

std::uint64_t EventHub::listen(std::string event) {
  const auto id = next_id_++;
  subscriptions_[std::move(event)].push_back(id);
  return id;
}

void EventHub::unlisten(const std::string& event, std::uint64_t id) {
  auto it = subscriptions_.find(event);
  if (it == subscriptions_.end()) return;
  std::erase(it->second, id);
  // has_listeners() tests only for the key, so an empty list must not stay behind.
  if (it->second.empty()) subscriptions_.erase(it);
}

bool EventHub::has_listeners(std::string_view event) const { return subscriptions_.contains(event); }

void EventHub::reset() {
  subscriptions_.clear();
  std::lock_guard lock(queue_mutex_);
  queue_.clear();
}

}  // namespace lockwell
