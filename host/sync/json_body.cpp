#include "host/sync/json_body.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/parser.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "host/bridge/json_depth.hpp"

namespace lockwell::sync {

namespace {

std::string position(std::string_view consumed) {
  const auto line = 1 + std::count(consumed.begin(), consumed.end(), '\n');
  const auto line_start = consumed.rfind('\n') + 1;  // npos + 1 == 0
  const auto rest = consumed.substr(line_start);
  // UTF-8 continuation bytes do not start a character.
  const auto column = 1 + std::count_if(rest.begin(), rest.end(), [](char c) {
                        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                      });
  return "line " + std::to_string(line) + " column " + std::to_string(column);
}

// The parser reads a literal beyond double range, such as 1e400, as an infinity, which JSON has
// no text for: the page could not read the value back.
bool holds_infinity(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::double_:
      return !std::isfinite(value.get_double());
    case boost::json::kind::array:
      return std::ranges::any_of(value.get_array(), holds_infinity);
    case boost::json::kind::object:
      return std::ranges::any_of(value.get_object(),
                                 [](const auto& member) { return holds_infinity(member.value()); });
    default:
      return false;
  }
}

bool reads_as_infinity(std::string_view literal) {
  boost::json::error_code ec;
  const auto number = boost::json::parse(literal, ec);
  return !ec && number.is_double() && !std::isfinite(number.get_double());
}

// Where the first number literal that reads as an infinity starts in `body`, which has parsed.
std::size_t first_infinite_number(std::string_view body) {
  constexpr std::string_view number_chars = "0123456789+-.eE";
  for (std::size_t at = 0; at < body.size(); ++at) {
    const char c = body[at];
    if (c == '"') {
      // Skip the string; an escape takes the character after the backslash with it.
      for (++at; body[at] != '"'; ++at) at += body[at] == '\\';
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const auto end = std::min(body.find_first_not_of(number_chars, at), body.size());
      if (reads_as_infinity(body.substr(at, end - at))) return at;
      at = end - 1;
    }
  }
  return body.size();
}

}  // namespace

Result<boost::json::value> parse_json_body(std::string_view body) {
  boost::json::parse_options options;
  options.max_depth = max_value_depth;
  boost::json::parser parser({}, options);
  boost::json::error_code ec;
  const auto consumed = parser.write(body.data(), body.size(), ec);
  if (ec) return fail(ec.message() + " at " + position(body.substr(0, consumed)));
  auto value = parser.release();
  if (holds_infinity(value))
    return fail("number out of range at " + position(body.substr(0, first_infinite_number(body))));
  return value;
}

}  // namespace lockwell::sync
