#pragma once
// The store file's text form: JSON pretty-printed with two-space indentation, UTF-8 written as
// is, no byte-order mark and no newline after the last brace.
#include <boost/json/object.hpp>

#include <string>

#include "host/result.hpp"

namespace lockwell {

// Fails with a text beginning "Failed to serialize store." when a key or text is not UTF-8.
Result<std::string> to_pretty_json(const boost::json::object& map);

}  // namespace lockwell
