#pragma once
// Routes a page call: the host's own commands first, then the permission set, then the plug-in
// services; whatever is left is "not found". Main thread only.
#include <map>
#include <string>
#include <string_view>

#include "host/bridge/bridge_message.hpp"
#include "host/bridge/host_commands.hpp"
#include "host/bridge/plugin_service.hpp"

namespace lockwell {

class Dispatcher {
 public:
  Dispatcher(const HostCommands& host_commands, std::string window_label)
      : host_commands_(host_commands), window_label_(std::move(window_label)) {}

  void add_service(std::string name, PluginService& service) {
    services_.insert_or_assign(std::move(name), &service);
  }

  // `reply` is called exactly once, possibly later and on another thread (store operations).
  void dispatch(const BridgeCall& call, Reply reply) const;

 private:
  const HostCommands& host_commands_;
  std::string window_label_;
  std::map<std::string, PluginService*, std::less<>> services_;
};

}  // namespace lockwell
