/*
 * Appends a JSON value to a caller's string by walking it depth first: append_sorted_json switches
 * on the kind, and the array and object helpers call back into it for each child. Objects are
 * sorted through a list of pointers, so the value itself is neither changed nor copied. Output
 * only goes on the end, so text already there, such as the head of the sync reply, stays in front.
 */
#include "host/sync/sorted_json.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "host/json_string.hpp"

namespace lockwell::sync {

namespace {

template <class Number>
void append_number(std::string& out, Number number) {
  // Enough for the types passed here: a 64-bit integer needs at most 20 characters and a
  // shortest-form double at most 24.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void append_double(std::string& out, double number) {
  // JSON has no infinity; the parser turns out-of-range literals such as 1e400 into one.
  if (!std::isfinite(number)) {
    out.append("null");
    return;
  }
  // to_chars picks the shorter of plain and exponent form: 5.0 becomes 5 and 100000.0 becomes
  // 1e+05.
  append_number(out, number);
}

void append_object(std::string& out, const boost::json::object& object) {
  std::vector<const boost::json::key_value_pair*> members;
  members.reserve(object.size());
  for (const auto& member : object) members.push_back(&member);
  // string_view compares through char_traits<char>, which orders as unsigned char: byte order.
  std::sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->key() < b->key(); });
  out.push_back('{');
  for (const auto* member : members) {
    // front() is reached only inside the loop, so an empty object never calls it and comes out as
    // {}.
    if (member != members.front()) out.push_back(',');
    append_json_string(out, member->key());
    out.push_back(':');
    append_sorted_json(out, member->value());
  }
  out.push_back('}');
}

void append_array(std::string& out, const boost::json::array& array) {
  out.push_back('[');
  for (const auto& element : array) {
    if (&element != array.begin()) out.push_back(',');
    append_sorted_json(out, element);
  }
  out.push_back(']');
}

}  // namespace

void append_sorted_json(std::string& out, const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::null:
      out.append("null");
      break;
    case boost::json::kind::bool_:
      out.append(value.get_bool() ? "true" : "false");
      break;
    case boost::json::kind::int64:
      append_number(out, value.get_int64());
      break;
    case boost::json::kind::uint64:
      append_number(out, value.get_uint64());
      break;
    case boost::json::kind::double_:
      append_double(out, value.get_double());
      break;
    case boost::json::kind::string:
      append_json_string(out, value.get_string());
      break;
    case boost::json::kind::array:
      append_array(out, value.get_array());
      break;
    case boost::json::kind::object:
      append_object(out, value.get_object());
      break;
  }
}

std::string sorted_json(const boost::json::value& value) {
  std::string out;
  append_sorted_json(out, value);
  return out;
}

}  // namespace lockwell::sync
