// The Linux tables read from this machine: only what holds on every machine is checked.
#include <gtest/gtest.h>
#include <net/if.h>

#include <algorithm>

#include "host/platform/network_tables.hpp"

namespace {

TEST(LinuxNetworkTables, ListsTheLoopbackAdapterWithItsAddress) {
  const auto tables = lockwell::platform::make_network_tables();
  const auto adapters = tables->ipv4_adapters();
  ASSERT_TRUE(adapters.ok()) << adapters.error();
  const auto loopback_index = if_nametoindex("lo");
  ASSERT_NE(loopback_index, 0U);
  const auto loopback = std::find_if(adapters->begin(), adapters->end(),
                                     [&](const auto& adapter) { return adapter.index == loopback_index; });
  ASSERT_NE(loopback, adapters->end());
  EXPECT_EQ(loopback->ipv4_addresses.front(), "127.0.0.1");
  // One entry per adapter, however many addresses it has.
  EXPECT_EQ(std::count_if(adapters->begin(), adapters->end(),
                          [&](const auto& adapter) { return adapter.index == loopback_index; }),
            1);
}

}  // namespace
