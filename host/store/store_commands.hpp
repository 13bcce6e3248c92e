#pragma once
// The store service as the page reaches it: "plugin:store|<operation>". Arguments are checked
// here; the work runs on the store's strand in the worker pool.
#include "host/bridge/plugin_service.hpp"
#include "host/store/store_registry.hpp"

namespace lockwell {

class StoreCommands : public PluginService {
 public:
  explicit StoreCommands(StoreRegistry& stores) : stores_(stores) {}

  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;

 private:
  void load(std::string_view command, const boost::json::object& args, Reply reply);
  void get_store(std::string_view command, const boost::json::object& args, Reply reply);

  StoreRegistry& stores_;
};

}  // namespace lockwell
