#pragma once
// Network tables given by the test, each read able to fail with a system message.
#include <optional>
#include <string>
#include <vector>

#include "host/platform/network_tables.hpp"

namespace lockwell::testing {

struct FakeNetworkTables : platform::NetworkTables {
  std::vector<unsigned> routes;
  std::vector<platform::Adapter> adapters;
  std::optional<std::string> route_failure;
  std::optional<std::string> adapter_failure;

  Result<std::vector<unsigned>> default_route_interfaces() const override {
    if (route_failure) return fail(*route_failure);
    return routes;
  }
  Result<std::vector<platform::Adapter>> ipv4_adapters() const override {
    if (adapter_failure) return fail(*adapter_failure);
    return adapters;
  }
};

}  // namespace lockwell::testing
