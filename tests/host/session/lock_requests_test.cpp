/*
 * Checks that a lock reason raised by the desktop's signals comes out of the event sink as a
 * single event. forward_lock_requests is given a fake signal source, which keeps the handler
 * instead of listening to anything, and a sink that records. The test then calls the kept handler
 * by hand and compares the recorded name and the serialized payload.
 */
#include "host/session/lock_requests.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include "store/test_support.hpp"
#include "sync/recording_sink.hpp"

namespace {

using lockwell::platform::LockReason;
using lockwell::testing::CaseName;
using lockwell::testing::PrintTo;
using lockwell::testing::RecordingSink;

// Fires the reason the test names, as the desktop's signal would.
struct FakeSignals : lockwell::platform::SessionLockSignals {
  void start(Handler given) override {
    ++starts;
    handler = std::move(given);
  }
  Handler handler;
  int starts = 0;
};

struct ReasonCase {
  const char* name;
  LockReason reason;
  const char* payload;
};

class LockRequest : public testing::TestWithParam<ReasonCase> {};

TEST_P(LockRequest, ReachesThePageAsOneEventNamingTheReason) {
  FakeSignals signals;
  RecordingSink events;
  lockwell::session::forward_lock_requests(signals, events);
  ASSERT_EQ(signals.starts, 1);

  // The assertion above ends the test if start never ran, so the handler called here has been set.
  signals.handler(GetParam().reason);
  const auto emitted = events.events();
  ASSERT_EQ(emitted.size(), 1U);
  EXPECT_EQ(emitted[0].name, "lock-requested");
  EXPECT_EQ(boost::json::serialize(emitted[0].payload), GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, LockRequest,
    testing::Values(ReasonCase{"ScreenSaver", LockReason::screensaver, R"({"reason":"screensaver"})"},
                    ReasonCase{"Sleep", LockReason::sleep, R"({"reason":"sleep"})"},
                    ReasonCase{"Session", LockReason::session, R"({"reason":"session"})"}),
    CaseName{});

}  // namespace
