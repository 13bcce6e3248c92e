#pragma once
// The host's own commands: started on the main thread and not subject to the permission set. Most
// answer at once; a command that waits for the user or the disk answers later through its reply.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "host/bridge/reply.hpp"
#include "host/result.hpp"

namespace lockwell {

using HostCommand = std::function<Result<boost::json::value>(const boost::json::object& args)>;
// Calls `reply` exactly once, possibly later and on another thread.
using LaterHostCommand = std::function<void(const boost::json::object& args, Reply reply)>;

class HostCommands {
 public:
  void add(std::string name, HostCommand command) {
    later_commands_.erase(name);
    commands_.insert_or_assign(std::move(name), std::move(command));
  }
  void add_later(std::string name, LaterHostCommand command) {
    commands_.erase(name);
    later_commands_.insert_or_assign(std::move(name), std::move(command));
  }
  const HostCommand* find(std::string_view name) const { return find_in(commands_, name); }
  const LaterHostCommand* find_later(std::string_view name) const { return find_in(later_commands_, name); }

 private:
  template <class Command>
  static const Command* find_in(const std::map<std::string, Command, std::less<>>& commands,
                                std::string_view name) {
    auto it = commands.find(name);
    return it == commands.end() ? nullptr : &it->second;
  }

  std::map<std::string, HostCommand, std::less<>> commands_;
  std::map<std::string, LaterHostCommand, std::less<>> later_commands_;
};

}  // namespace lockwell
