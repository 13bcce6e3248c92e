/*
 * Fetches typed arguments from a command's JSON object. The typed getters go through the same
 * presence check and then test the kind, and each refusal is worded by one function, so the texts
 * share a form. Pointers handed back refer into the caller's object: they hold only while it lives
 * and the member is not replaced or removed.
 */
#include "host/bridge/args.hpp"

namespace lockwell::args {

namespace {

// "plugin:store|get" is reported as "get", the way the operation is named in its own service.
std::string_view short_name(std::string_view command) {
  const auto bar = command.rfind('|');
  return bar == std::string_view::npos ? command : command.substr(bar + 1);
}

}  // namespace

Error invalid(std::string_view key, std::string_view command, std::string_view reason) {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(short_name(command)) +
              "`: " + std::string(reason));
}

Result<const boost::json::value*> require(const boost::json::object& args, std::string_view key,
                                          std::string_view command) {
  const auto* v = args.if_contains(key);
  if (!v) {
    const auto name = std::string(short_name(command));
    // Without "digest", "plugin:breach|count" yields "invalid args `digest` for command `count`:
    // command count missing required key digest".
    return invalid(key, command, "command " + name + " missing required key " + std::string(key));
  }
  return v;
}

Result<std::string> require_string(const boost::json::object& args, std::string_view key,
                                   std::string_view command) {
  auto v = require(args, key, command);
  if (!v) return Error{v.error()};
  if (!(*v)->is_string()) return invalid(key, command, "invalid type: expected a string");
  // This is a copy, so unlike the pointer results it may outlive the arguments.
  return std::string((*v)->get_string());
}

Result<std::uint64_t> require_uint(const boost::json::object& args, std::string_view key,
                                   std::string_view command) {
  auto v = require(args, key, command);
  if (!v) return Error{v.error()};
  // Boost.JSON parses an integer as int64 when it fits and as uint64 only above that, so both
  // kinds must be accepted: 7 arrives signed, 9223372036854775808 unsigned. A negative number, or
  // 7.0, which is a double, is refused.
  if ((*v)->is_uint64()) return (*v)->get_uint64();
  if ((*v)->is_int64() && (*v)->get_int64() >= 0) return static_cast<std::uint64_t>((*v)->get_int64());
  return invalid(key, command, "invalid type: expected a non-negative integer");
}

Result<const boost::json::object*> require_object(const boost::json::object& args, std::string_view key,
                                                  std::string_view command) {
  auto v = require(args, key, command);
  if (!v) return Error{v.error()};
  if (!(*v)->is_object()) return invalid(key, command, "invalid type: expected an object");
  return &(*v)->get_object();
}

}  // namespace lockwell::args
