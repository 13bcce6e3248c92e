/*
 * Picks one IPv4 address by matching default-route interface indexes against the adapters:
 * choose_local_address reads both tables, words a failed read or an empty match as an error, and
 * leaves the matching to a function that works on plain data.
 */
#include "host/sync/local_address.hpp"

#include <algorithm>

namespace lockwell::sync {

namespace {

constexpr std::string_view not_available =
    "The Local IP Address wasn't available in the network interfaces list/table";

Error strategy_failure(const std::string& system_message) {
  return fail("An error occurred executing the underlying strategy error.\n" + system_message);
}

}  // namespace

// With default routes on 4 and 9 and adapters in the order 2, 9, 4, adapter 2 is skipped and 9
// supplies the address, or 4 if 9 has none: adapter order decides, not route order.
std::optional<std::string> first_default_route_address(std::span<const unsigned> default_route_interfaces,
                                                       std::span<const platform::Adapter> adapters) {
  for (const auto& adapter : adapters) {
    if (std::find(default_route_interfaces.begin(), default_route_interfaces.end(), adapter.index) ==
        default_route_interfaces.end()) {
      continue;
    }
    if (!adapter.ipv4_addresses.empty()) return adapter.ipv4_addresses.front();
  }
  return std::nullopt;
}

Result<std::string> choose_local_address(const platform::NetworkTables& tables) {
  const auto routes = tables.default_route_interfaces();
  if (!routes) return strategy_failure(routes.error());
  const auto adapters = tables.ipv4_adapters();
  if (!adapters) return strategy_failure(adapters.error());
  if (auto address = first_default_route_address(*routes, *adapters)) return std::move(*address);
  return fail(std::string(not_available));
}

}  // namespace lockwell::sync
