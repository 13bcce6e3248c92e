#pragma once
// "plugin:resources|close": releases a handle the page holds. Store handles are the only
// resources this host hands out.
#include "host/bridge/plugin_service.hpp"
#include "host/store/store_registry.hpp"

namespace lockwell {

class ResourceCommands : public PluginService {
 public:
  explicit ResourceCommands(StoreRegistry& stores) : stores_(stores) {}
  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;

 private:
  StoreRegistry& stores_;
};

}  // namespace lockwell
