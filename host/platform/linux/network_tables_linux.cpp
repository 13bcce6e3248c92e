// Linux: default routes from /proc/net/route (kernel FIB order), adapters from getifaddrs.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <system_error>

#include "host/platform/network_tables.hpp"

namespace lockwell::platform {

namespace {

Error system_error(int code) { return fail(std::system_category().message(code)); }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct InterfaceListFreer {
  void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

// 0, or the errno of the failure.
int read_route_table(std::string& text) {
  // The "e" in the mode closes the descriptor on exec, so a child process does not inherit it.
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen("/proc/net/route", "re"));
  if (!file) return errno;
  char chunk[4096];
  while (const auto n = std::fread(chunk, 1, sizeof chunk, file.get())) text.append(chunk, n);
  // fread returns 0 both at the end of the file and on an error, so only ferror tells a complete
  // table from a broken read.
  return std::ferror(file.get()) ? errno : 0;
}

// Alias labels ("eth0:1") name extra addresses of the device before the colon, which Linux
// forbids in device names.
unsigned device_index(const char* name) {
  const std::string_view label(name);
  // "eth0:1" is cut to "eth0"; without a colon, find gives npos and substr keeps the whole name.
  // An unknown device gives 0.
  return if_nametoindex(std::string(label.substr(0, label.find(':'))).c_str());
}

// The caller must have checked for AF_INET. The copy avoids reading the address through a pointer
// to a different type.
std::string dotted(const sockaddr* address) {
  sockaddr_in in{};
  std::memcpy(&in, address, sizeof in);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
  return text;
}

class LinuxNetworkTables final : public NetworkTables {
 public:
  // The indices keep the order of the table's rows, and a device with two default routes appears
  // twice.
  Result<std::vector<unsigned>> default_route_interfaces() const override {
    std::string table;
    const int code = read_route_table(table);
    // A kernel without IPv4 has no table: that means no address, not a failure.
    if (code == ENOENT) return std::vector<unsigned>{};
    if (code != 0) return system_error(code);
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // column titles
    std::vector<unsigned> indices;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string device, destination;
      if (!(fields >> device >> destination) || destination != "00000000") continue;
      // A device that vanished after the table was read has index 0 and is left out.
      if (const auto index = if_nametoindex(device.c_str())) indices.push_back(index);
    }
    return indices;
  }

  Result<std::vector<Adapter>> ipv4_adapters() const override {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) return system_error(errno);
    const std::unique_ptr<ifaddrs, InterfaceListFreer> list(raw);

    std::vector<Adapter> adapters;
    for (const ifaddrs* entry = raw; entry; entry = entry->ifa_next) {
      const auto index = entry->ifa_name ? device_index(entry->ifa_name) : 0U;
      if (index == 0) continue;
      // getifaddrs gives one entry per address, so entries with the same index are merged: "eth0"
      // and "eth0:1" become one adapter with two addresses.
      auto adapter =
          std::find_if(adapters.begin(), adapters.end(), [&](auto& a) { return a.index == index; });
      if (adapter == adapters.end()) adapter = adapters.insert(adapters.end(), Adapter{index, {}});
      // ifa_addr may be null. An adapter without an IPv4 address still stays in the result, with
      // an empty list.
      if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
        adapter->ipv4_addresses.push_back(dotted(entry->ifa_addr));
      }
    }
    return adapters;
  }
};

}  // namespace

std::unique_ptr<NetworkTables> make_network_tables() { return std::make_unique<LinuxNetworkTables>(); }

}  // namespace lockwell::platform
