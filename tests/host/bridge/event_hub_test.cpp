/*
 * Checks that EventHub hands events to their subscribers only through the main loop, which a
 * manual queue replaces here. emit() may run on any thread and only posts a task; delivery happens
 * when the test runs the queue. Subscriptions decide who receives an event, and a reset ends them
 * along with whatever is still queued.
 */
#include "host/bridge/event_hub.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

using lockwell::EventHub;
namespace json = boost::json;

// Stands in for the main loop: tasks queue up and run when the test says so.
struct ManualLoop {
  // Guards `tasks`, because the ordering test posts from four threads at once.
  std::mutex mutex;
  std::vector<lockwell::Task> tasks;
  lockwell::RunOnMain poster() {
    return [this](lockwell::Task t) {
      std::lock_guard lock(mutex);
      tasks.push_back(std::move(t));
    };
  }
  void run_all() {
    // The tasks are swapped out and run without the lock, so a task may post another without
    // deadlocking. What it posts waits for the next run_all().
    std::vector<lockwell::Task> now;
    {
      std::lock_guard lock(mutex);
      now.swap(tasks);
    }
    for (auto& t : now) t();
  }
};

struct Delivery {
  std::string event;
  std::vector<std::uint64_t> ids;
  json::value payload;
};

class EventHubTest : public testing::Test {
 protected:
  ManualLoop loop;
  std::vector<Delivery> delivered;
  // Declared after `loop` and `delivered` because its callbacks use both. `delivered` needs no
  // lock: it is filled only while the test's own thread runs the loop.
  EventHub hub{loop.poster(),
               [this](const std::string& e, const std::vector<std::uint64_t>& ids, const json::value& p) {
                 delivered.push_back({e, ids, p});
               }};
};

TEST_F(EventHubTest, DeliversToEverySubscriptionOfTheNameOnTheMainLoop) {
  const auto a = hub.listen("vault-sync-received");
  const auto b = hub.listen("vault-sync-received");
  hub.listen("other");
  hub.emit("vault-sync-received", json::value{{"items", json::array{}}});
  EXPECT_TRUE(delivered.empty()) << "delivered off the main loop";
  loop.run_all();
  ASSERT_EQ(delivered.size(), 1U);
  // One delivery carries the ids of both subscriptions, in the order they were made, not one
  // delivery for each.
  EXPECT_EQ(delivered[0].ids, (std::vector<std::uint64_t>{a, b}));
  EXPECT_TRUE(delivered[0].payload.at("items").is_array());
}

TEST_F(EventHubTest, EventsWithoutListenersAreLost) {
  hub.emit("nobody", 1);
  loop.run_all();
  const auto id = hub.listen("nobody");
  loop.run_all();
  EXPECT_TRUE(delivered.empty());
  hub.unlisten("nobody", id);
  hub.emit("nobody", 2);
  loop.run_all();
  EXPECT_TRUE(delivered.empty());
}

// The reset falls between emit and delivery, so an event meant for the old page can't reach the
// reloaded one.
TEST_F(EventHubTest, ReloadEndsSubscriptionsAndDropsQueuedEvents) {
  hub.listen("e");
  hub.emit("e", 1);
  hub.reset();
  loop.run_all();
  EXPECT_TRUE(delivered.empty());
}

TEST_F(EventHubTest, KeepsEachThreadsEmissionOrder) {
  hub.listen("e");
  constexpr int per_thread = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < per_thread; ++i) hub.emit("e", json::value{{"t", t}, {"i", i}});
    });
  for (auto& th : threads) th.join();
  loop.run_all();
  ASSERT_EQ(delivered.size(), 4U * per_thread);
  // The next number expected from each thread. Events of different threads may mix freely, but
  // each thread's own must arrive as 0, 1, 2 up to 499.
  std::vector<int> next(4, 0);
  for (const auto& d : delivered) {
    const auto t = d.payload.at("t").as_int64();
    EXPECT_EQ(d.payload.at("i").as_int64(), next[t]++);
  }
}

}  // namespace
