// This machine's own tables, through whichever system's implementation the build has: what holds
// on every machine.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/platform/network_tables.hpp"

namespace {

TEST(NetworkTables, DefaultRoutesNameExistingAdapters) {
  const auto tables = lockwell::platform::make_network_tables();
  const auto routes = tables->default_route_interfaces();
  ASSERT_TRUE(routes.ok()) << routes.error();
  const auto adapters = tables->ipv4_adapters();
  ASSERT_TRUE(adapters.ok()) << adapters.error();
  for (const auto index : *routes) {
    EXPECT_TRUE(
        std::any_of(adapters->begin(), adapters->end(), [&](const auto& a) { return a.index == index; }))
        << "route via interface " << index;
  }
}

}  // namespace
