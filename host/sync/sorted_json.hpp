#pragma once
// Compact JSON with the members of every object, at every depth, in ascending byte order of their
// keys: the form of every successful reply of the sync service, so that a reply does not depend
// on the order in which the page happened to write its items' fields.
#include <boost/json/value.hpp>

#include <string>

namespace lockwell::sync {

// Integers keep their exact 64-bit value; other numbers are written in their shortest form that
// reads back to the same double. Recursion depth is bounded by the parser that built `value`.
void append_sorted_json(std::string& out, const boost::json::value& value);

std::string sorted_json(const boost::json::value& value);

}  // namespace lockwell::sync
