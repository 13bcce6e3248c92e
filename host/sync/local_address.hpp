#pragma once
// Which of the machine's addresses the phone should be given: the first IPv4 address of the first
// adapter, in the system's order, that carries a default route. An adapter without a gateway
// (host-only, disconnected) is never chosen.
#include <optional>
#include <span>
#include <string>

#include "host/platform/network_tables.hpp"
#include "host/result.hpp"

namespace lockwell::sync {

std::optional<std::string> first_default_route_address(std::span<const unsigned> default_route_interfaces,
                                                       std::span<const platform::Adapter> adapters);

// The chosen address, or the reason there is none, worded for the page.
Result<std::string> choose_local_address(const platform::NetworkTables& tables);

}  // namespace lockwell::sync
