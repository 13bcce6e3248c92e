#include "host/sync/json_body.hpp"

#include <boost/json/parser.hpp>

#include <algorithm>
#include <string>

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

}  // namespace

Result<boost::json::value> parse_json_body(std::string_view body) {
  boost::json::parser parser;
  boost::json::error_code ec;
  const auto consumed = parser.write(body.data(), body.size(), ec);
  if (ec) return fail(ec.message() + " at " + position(body.substr(0, consumed)));
  return parser.release();
}

}  // namespace lockwell::sync
