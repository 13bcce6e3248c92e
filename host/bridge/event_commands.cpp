/*
 * Checks the page's event calls and passes them to the EventHub. Each operation validates its
 * event name first, then its other arguments, and returns at the first error, so a call refused
 * here leaves the hub unchanged. call() answers through reply before returning true; false means
 * reply was not used and the caller must answer.
 */
#include "host/bridge/event_commands.hpp"

#include "host/bridge/args.hpp"

namespace lockwell {

namespace {

// Event names as the page may use them: letters, digits, "-", "/", ":" and "_".
bool valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '/' || c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

Result<std::string> event_name(const boost::json::object& args, std::string_view command) {
  auto name = args::require_string(args, "event", command);
  // An error from require_string passes through as it is; the character check needs a name that
  // was read.
  if (name && !valid_event_name(*name))
    return args::invalid("event", command,
                         "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  return name;
}

Result<boost::json::value> listen(EventHub& hub, const boost::json::object& args, std::string_view command) {
  auto name = event_name(args, command);
  if (!name) return Error{name.error()};
  // Only the presence check counts here: the handler's value goes no further, and the answer is
  // the hub's new id.
  if (auto handler = args::require(args, "handler", command); !handler) return Error{handler.error()};
  return boost::json::value(hub.listen(std::move(*name)));
}

Result<boost::json::value> unlisten(EventHub& hub, const boost::json::object& args,
                                    std::string_view command) {
  auto name = event_name(args, command);
  if (!name) return Error{name.error()};
  auto id = args::require_uint(args, "eventId", command);
  if (!id) return Error{id.error()};
  // The hub ignores an id it does not hold under this name, so the answer is null then too.
  hub.unlisten(*name, *id);
  return boost::json::value(nullptr);
}

Result<boost::json::value> emit(EventHub& hub, const boost::json::object& args, std::string_view command) {
  auto name = event_name(args, command);
  if (!name) return Error{name.error()};
  const auto* payload = args.if_contains("payload");
  // The hub queues the event for later delivery, so the null answer does not say that anyone was
  // listening.
  hub.emit(*name, payload ? *payload : boost::json::value(nullptr));
  return boost::json::value(nullptr);
}

}  // namespace

bool EventCommands::call(std::string_view command, std::string_view operation,
                         const boost::json::object& args, Reply reply) {
  // There is one window and one page, so emitting to a target reaches the same listeners.
  if (operation == "listen")
    reply(listen(hub_, args, command));
  else if (operation == "unlisten")
    reply(unlisten(hub_, args, command));
  else if (operation == "emit" || operation == "emit_to")
    reply(emit(hub_, args, command));
  else
    return false;
  return true;
}

}  // namespace lockwell
