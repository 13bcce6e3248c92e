/*
 * Answers each call by one route: host commands match on the whole name and skip the permission
 * check, while plug-in names must pass it before their service is looked up.
 */
#include "host/bridge/dispatcher.hpp"

#include "host/config.hpp"

namespace lockwell {

namespace {

Error not_found(std::string_view name) { return fail("Command " + std::string(name) + " not found"); }

}  // namespace

void Dispatcher::dispatch(const BridgeCall& call, Reply reply) const {
  const std::string_view name = call.cmd;
  if (const auto* command = host_commands_.find(name)) {
    reply((*command)(call.args));
    return;
  }
  if (const auto* command = host_commands_.find_later(name)) {
    (*command)(call.args, std::move(reply));
    return;
  }

  constexpr std::string_view prefix = "plugin:";
  const auto bar = name.find('|');
  if (!name.starts_with(prefix) || bar == std::string_view::npos) {
    reply(not_found(name));
    return;
  }
  if (!config::permits(window_label_, name)) {
    reply(fail("Command " + std::string(name) + " not allowed by ACL"));
    return;
  }
  // "plugin:event|listen" has its bar at 12, so substr(7, 5) gives "event" and the operation is
  // "listen".
  const auto service_name = name.substr(prefix.size(), bar - prefix.size());
  const auto it = services_.find(service_name);
  // False means the service left the call unanswered; it got a copy of reply, so this one still
  // works.
  if (it == services_.end() || !it->second->call(name, name.substr(bar + 1), call.args, reply)) {
    reply(not_found(name));
  }
}

}  // namespace lockwell
