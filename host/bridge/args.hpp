#pragma once
// Argument checks shared by every command: a refusal names the argument, the command and why,
// and the command does not run.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "host/result.hpp"

namespace lockwell::args {

// The member `key`, which must be present (any JSON value, null included).
Result<const boost::json::value*> require(const boost::json::object& args, std::string_view key,
                                          std::string_view command);
Result<std::string> require_string(const boost::json::object& args, std::string_view key,
                                   std::string_view command);
Result<std::uint64_t> require_uint(const boost::json::object& args, std::string_view key,
                                   std::string_view command);
Result<const boost::json::object*> require_object(const boost::json::object& args, std::string_view key,
                                                  std::string_view command);

// A refusal for an argument that is present but unusable.
Error invalid(std::string_view key, std::string_view command, std::string_view reason);

}  // namespace lockwell::args
