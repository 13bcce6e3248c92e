#pragma once
// Reading a request body as exactly one JSON value (RFC 8259).
#include <boost/json/value.hpp>

#include <string_view>

#include "host/result.hpp"

namespace lockwell::sync {

// On failure the text is the parser's description of the first error and where it stopped, as
// "syntax error at line 2 column 7": lines count from 1 at each line feed, columns count
// characters from 1. A number beyond double range is refused too, as "number out of range" where
// its literal starts: the value would reach the page as text it cannot parse.
Result<boost::json::value> parse_json_body(std::string_view body);

}  // namespace lockwell::sync
