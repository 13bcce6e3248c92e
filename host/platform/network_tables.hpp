#pragma once
// What the local address choice needs from the operating system: the IPv4 default routes and
// the network adapters, both in the order the system keeps them. A failure carries the system's
// own message text, which reaches the page verbatim.
#include <memory>
#include <string>
#include <vector>

#include "host/result.hpp"

namespace lockwell::platform {

struct Adapter {
  unsigned index = 0;                       // the interface index that routes refer to
  std::vector<std::string> ipv4_addresses;  // unicast, dotted decimal, in the system's order
};

class NetworkTables {
 public:
  virtual ~NetworkTables() = default;
  // Interface indices of the routes whose destination is 0.0.0.0. Empty when the system has no
  // IPv4 routing table to offer.
  virtual Result<std::vector<unsigned>> default_route_interfaces() const = 0;
  virtual Result<std::vector<Adapter>> ipv4_adapters() const = 0;
};

// The tables of the machine the host runs on.
std::unique_ptr<NetworkTables> make_network_tables();

}  // namespace lockwell::platform
