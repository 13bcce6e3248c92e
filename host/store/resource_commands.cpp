/*
 * Answers the page's request to close a store handle, with null on success and an error text
 * otherwise.
 */
#include "host/store/resource_commands.hpp"

#include <string>

#include "host/bridge/args.hpp"

namespace lockwell {

bool ResourceCommands::call(std::string_view command, std::string_view operation,
                            const boost::json::object& args, Reply reply) {
  // False leaves `reply` unused; true means it was called once, even with an error.
  if (operation != "close") return false;
  auto rid = args::require_uint(args, "rid", command);
  if (!rid)
    reply(Error{rid.error()});
  else if (!stores_.close(*rid))
    reply(fail("resource id " + std::to_string(*rid) + " is invalid"));
  else
    reply(boost::json::value(nullptr));
  return true;
}

}  // namespace lockwell
