#pragma once
// A built-in service reached as "plugin:<service>|<operation>". The dispatcher has already
// checked the permission set; the service validates arguments and answers through `reply`,
// which may be called on any thread (the dispatcher brings it back to the main thread).
#include <boost/json/object.hpp>

#include <string_view>

#include "host/bridge/reply.hpp"

namespace lockwell {

class PluginService {
 public:
  virtual ~PluginService() = default;
  // `command` is the whole name as sent, `operation` the part after "|". Returns false, without
  // calling `reply`, when the service has no such operation.
  virtual bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
                    Reply reply) = 0;
};

}  // namespace lockwell
