#pragma once
// "plugin:opener|open_url": hands http, https, mailto and tel addresses to the system's default
// program for them. Everything else (file paths, other schemes) is refused.
#include <string_view>

#include "host/bridge/plugin_service.hpp"
#include "host/platform/uri_launcher.hpp"

namespace lockwell {

// The lower-cased scheme of an address, or empty when it has none or contains what no link
// should (spaces, control characters).
std::string link_scheme(std::string_view url);
bool may_open(std::string_view url);

class OpenerService : public PluginService {
 public:
  explicit OpenerService(UriLauncher& launcher) : launcher_(launcher) {}
  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;

 private:
  UriLauncher& launcher_;
};

}  // namespace lockwell
