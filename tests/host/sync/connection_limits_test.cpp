// Who gets a place when the caps are reached, without sockets.
#include "host/sync/connection_limits.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using lockwell::sync::ConnectionLimits;

boost::asio::ip::address peer(const char* address) { return boost::asio::ip::make_address(address); }

// A slot that counts how often its connection was closed for a newer one.
struct Admitted {
  ConnectionLimits::Slot slot;
  int closed = 0;
};

std::unique_ptr<Admitted> admit(ConnectionLimits& limits, const char* address) {
  auto slot = limits.admit(peer(address));
  if (!slot) return nullptr;
  auto admitted = std::make_unique<Admitted>(Admitted{std::move(*slot)});
  admitted->slot.on_evicted([counter = &admitted->closed] { ++*counter; });
  return admitted;
}

TEST(ConnectionLimits, AFullServiceGivesTheLongestIdlePlaceAway) {
  ConnectionLimits limits(3, 3);
  auto first = admit(limits, "10.0.0.1");
  auto second = admit(limits, "10.0.0.2");
  auto busy = admit(limits, "10.0.0.3");
  // Idle since: second, then first; busy never is, though it waited longest of all.
  second->slot.idle();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  first->slot.idle();

  auto newcomer = admit(limits, "10.0.0.4");
  ASSERT_TRUE(newcomer);
  EXPECT_EQ(second->closed, 1);
  EXPECT_FALSE(second->slot.busy()) << "a request arriving after its place went is not served";
  EXPECT_EQ(first->closed, 0);
  EXPECT_TRUE(first->slot.busy());

  // Nothing idle now: the next is refused, also once the evicted connection has gone.
  second.reset();
  EXPECT_FALSE(admit(limits, "10.0.0.5"));
  EXPECT_EQ(busy->closed, 0);
  first.reset();
  EXPECT_TRUE(admit(limits, "10.0.0.5"));
}

TEST(ConnectionLimits, APeerOverItsShareIsRefusedEvenWhenOthersAreIdle) {
  ConnectionLimits limits(2, 1);
  auto phone = admit(limits, "10.0.0.1");
  auto other = admit(limits, "10.0.0.2");
  phone->slot.idle();
  other->slot.idle();
  EXPECT_FALSE(admit(limits, "10.0.0.2"));
  EXPECT_EQ(phone->closed + other->closed, 0);
}

TEST(ConnectionLimits, AnEvictedPeerGetsItsShareBack) {
  ConnectionLimits limits(1, 1);
  auto silent = admit(limits, "10.0.0.1");
  silent->slot.idle();
  auto phone = admit(limits, "10.0.0.2");
  ASSERT_TRUE(phone);
  phone->slot.idle();
  // The evicted connection has not ended yet, and does not count against its peer.
  EXPECT_TRUE(admit(limits, "10.0.0.1"));
}

}  // namespace
