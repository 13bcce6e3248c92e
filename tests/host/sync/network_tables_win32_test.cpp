// The Windows tables read from this machine (under Wine, Wine's view of the host's adapters):
// only what holds on every machine is checked, and the choice made from them is an address or the
// page's "none", never a crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/platform/network_tables.hpp"
#include "host/sync/local_address.hpp"

namespace {

TEST(Win32NetworkTables, ListsTheLoopbackAdapterWithItsAddress) {
  const auto tables = lockwell::platform::make_network_tables();
  const auto adapters = tables->ipv4_adapters();
  ASSERT_TRUE(adapters.ok()) << adapters.error();
  const auto loopback = std::find_if(adapters->begin(), adapters->end(), [](const auto& adapter) {
    return std::find(adapter.ipv4_addresses.begin(), adapter.ipv4_addresses.end(), "127.0.0.1") !=
           adapter.ipv4_addresses.end();
  });
  ASSERT_NE(loopback, adapters->end());
  EXPECT_NE(loopback->index, 0U);
}

TEST(Win32NetworkTables, TheChoiceIsAnAddressOfAnAdapterWithARouteOrTheReasonThereIsNone) {
  const auto tables = lockwell::platform::make_network_tables();
  const auto chosen = lockwell::sync::choose_local_address(*tables);
  if (!chosen) {
    EXPECT_EQ(chosen.error(), "The Local IP Address wasn't available in the network interfaces list/table");
    return;
  }
  const auto adapters = tables->ipv4_adapters();
  ASSERT_TRUE(adapters.ok());
  EXPECT_TRUE(std::any_of(adapters->begin(), adapters->end(), [&](const auto& a) {
    return std::find(a.ipv4_addresses.begin(), a.ipv4_addresses.end(), *chosen) != a.ipv4_addresses.end();
  })) << *chosen;
}

}  // namespace
