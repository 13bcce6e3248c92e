/*
 * Drives CloseHandshake through a window close: a listening page is asked by event and gets three
 * seconds, after which the window closes anyway. With no listener it closes at once. The page can
 * hold the close, which ends that round and lets a later request start a new one. Fake timers let
 * each test run the deadline's task by hand instead of waiting.
 */
#include "host/bridge/close_handshake.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "fake_timers.hpp"

namespace {

using namespace std::chrono_literals;
using lockwell::CloseHandshake;
using lockwell::EventHub;
using lockwell::Task;
using lockwell::testing::FakeTimers;

class CloseHandshakeTest : public testing::Test {
 protected:
  int closes = 0;
  std::vector<std::string> delivered;
  FakeTimers timers;
  // Runs each posted task on the spot, so an event is already in `delivered` when request()
  // returns.
  EventHub events{[](Task task) { task(); },
                  [this](const std::string& event, const std::vector<std::uint64_t>&,
                         const boost::json::value&) { delivered.push_back(event); }};
  // Optional so that a test can destroy it early. It is declared last and so destroyed first,
  // while the hub and the timers it uses still exist.
  std::optional<CloseHandshake> closing{std::in_place, [this] { ++closes; }, events, timers.starter(), 3s};
};

TEST_F(CloseHandshakeTest, AsksAListeningPageAndClosesAtTheDeadlineIfItDoesNotAnswer) {
  events.listen(std::string(lockwell::close_requested_event));
  closing->request();
  EXPECT_EQ(delivered, std::vector<std::string>{"window-close-requested"});
  EXPECT_EQ(closes, 0) << "closed before the page could finish its writes";

  ASSERT_EQ(timers.started.size(), 1U);
  EXPECT_EQ(timers.started[0]->delay, 3s);
  timers.started[0]->task();
  EXPECT_EQ(closes, 1);
}

// A listener for some other event doesn't count: nobody would answer, so neither an event nor a
// timer is started.
TEST_F(CloseHandshakeTest, ClosesAtOnceWhenNoPageListens) {
  events.listen("vault-sync-received");
  closing->request();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(delivered.empty());
  EXPECT_TRUE(timers.started.empty());
}

// Were the deadline restarted by each request, a user who keeps clicking close would keep a hung
// page's window open.
TEST_F(CloseHandshakeTest, FurtherRequestsNeitherAskAgainNorMoveTheDeadline) {
  events.listen(std::string(lockwell::close_requested_event));
  closing->request();
  closing->request();
  EXPECT_EQ(delivered.size(), 1U);
  EXPECT_EQ(timers.started.size(), 1U);
}

TEST_F(CloseHandshakeTest, AHeldCloseWaitsForThePageAndTheNextRequestAsksAgain) {
  events.listen(std::string(lockwell::close_requested_event));
  closing->request();
  closing->hold();
  EXPECT_TRUE(timers.started[0]->cancelled) << "the deadline would close while the user decides";
  EXPECT_EQ(closes, 0);

  // The hold ended the first round, so this request sends a second event and starts a second
  // timer; only that new timer closes the window.
  closing->request();
  EXPECT_EQ(delivered.size(), 2U) << "a close after the user kept the window open was not asked";
  ASSERT_EQ(timers.started.size(), 2U);
  timers.started[1]->task();
  EXPECT_EQ(closes, 1);
}

// A timer left running would call back into a handshake that no longer exists.
TEST_F(CloseHandshakeTest, CancelsThePendingDeadlineWhenItEnds) {
  events.listen(std::string(lockwell::close_requested_event));
  closing->request();
  closing.reset();
  EXPECT_TRUE(timers.started[0]->cancelled);
  EXPECT_EQ(closes, 0);
}

}  // namespace
