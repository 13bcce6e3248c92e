// Windows: default routes from the IP Helper's forwarding table, adapters from
// GetAdaptersAddresses, both in the order the system keeps them.
#include <winsock2.h>
// In this order, in blocks of their own so that the formatter keeps it: the IP Helper's headers
// declare the version 2 tables only after ws2ipdef.h.
#include <ws2ipdef.h>

#include <iphlpapi.h>
#include <netioapi.h>

#include <memory>

#include "host/platform/network_tables.hpp"
#include "host/platform/win32/win32_error.hpp"

namespace lockwell::platform {

namespace {

std::string dotted(const sockaddr_in& address) {
  const auto* b = reinterpret_cast<const unsigned char*>(&address.sin_addr);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
         std::to_string(b[3]);
}

struct TableFreer {
  void operator()(MIB_IPFORWARD_TABLE2* table) const { FreeMibTable(table); }
};

class Win32NetworkTables final : public NetworkTables {
 public:
  Result<std::vector<unsigned>> default_route_interfaces() const override {
    MIB_IPFORWARD_TABLE2* raw = nullptr;
    const DWORD result = GetIpForwardTable2(AF_INET, &raw);
    const std::unique_ptr<MIB_IPFORWARD_TABLE2, TableFreer> table(raw);
    // A system without IPv4 has no table: that means no address, not a failure.
    if (result == ERROR_NOT_FOUND || result == ERROR_NOT_SUPPORTED) return std::vector<unsigned>{};
    if (result != NO_ERROR) return fail(win32_message(result));
    std::vector<unsigned> indices;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
      const auto& row = table->Table[i];
      if (row.DestinationPrefix.PrefixLength == 0 && row.DestinationPrefix.Prefix.Ipv4.sin_addr.s_addr == 0)
        indices.push_back(row.InterfaceIndex);
    }
    return indices;
  }

  Result<std::vector<Adapter>> ipv4_adapters() const override {
    constexpr ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // The table can grow between the call that sizes it and the one that fills it.
    ULONG size = 16 * 1024;
    std::unique_ptr<unsigned char[]> buffer;
    DWORD result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 4 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
      buffer = std::make_unique<unsigned char[]>(size);
      result = GetAdaptersAddresses(AF_INET, flags, nullptr,
                                    reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()), &size);
    }
    if (result == ERROR_NO_DATA) return std::vector<Adapter>{};
    if (result != NO_ERROR) return fail(win32_message(result));

    std::vector<Adapter> adapters;
    for (auto* entry = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.get()); entry;
         entry = entry->Next) {
      Adapter adapter{entry->IfIndex, {}};
      for (auto* unicast = entry->FirstUnicastAddress; unicast; unicast = unicast->Next) {
        const auto* address = unicast->Address.lpSockaddr;
        if (address && address->sa_family == AF_INET)
          adapter.ipv4_addresses.push_back(dotted(*reinterpret_cast<const sockaddr_in*>(address)));
      }
      adapters.push_back(std::move(adapter));
    }
    return adapters;
  }
};

}  // namespace

std::unique_ptr<NetworkTables> make_network_tables() { return std::make_unique<Win32NetworkTables>(); }

}  // namespace lockwell::platform
