#pragma once
// "plugin:event|…": the page's subscriptions, and events the page sends itself.
#include "host/bridge/event_hub.hpp"
#include "host/bridge/plugin_service.hpp"

namespace lockwell {

class EventCommands : public PluginService {
 public:
  explicit EventCommands(EventHub& hub) : hub_(hub) {}
  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;

 private:
  EventHub& hub_;
};

}  // namespace lockwell
