#pragma once
// The host's own commands: short, run on the main thread, and not subject to the permission set.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "host/result.hpp"

namespace lockwell {

using HostCommand = std::function<Result<boost::json::value>(const boost::json::object& args)>;

class HostCommands {
 public:
  void add(std::string name, HostCommand command) {
    commands_.insert_or_assign(std::move(name), std::move(command));
  }
  const HostCommand* find(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, HostCommand, std::less<>> commands_;
};

}  // namespace lockwell
