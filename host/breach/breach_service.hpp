#pragma once
// "plugin:breach|count": how often the breach range service has seen a password, given the
// password's SHA-1 digest. Only the digest's first five characters leave the machine; the rest
// is looked up in the service's answer here. Made by the host rather than the page because a
// request from the web view costs several milliseconds on its own, and a scan makes a thousand.
#include <string>
#include <string_view>

#include "host/bridge/plugin_service.hpp"
#include "host/platform/http_client.hpp"

namespace lockwell::breach {

class BreachService : public PluginService {
 public:
  // `base` is the service's origin, such as "https://api.example.org".
  BreachService(HttpClient& http, std::string base) : http_(http), base_(std::move(base)) {}
  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;

 private:
  HttpClient& http_;
  std::string base_;
};

}  // namespace lockwell::breach
