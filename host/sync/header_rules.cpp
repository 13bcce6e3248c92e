/*
 * Checks Content-Type and Host values by cutting them into views and testing each piece in full. A
 * media type loses its parameters before its two halves are compared; a host is split from its
 * port, then matched as an address or "localhost". Whatever does not fit yields false.
 */
#include "host/sync/header_rules.hpp"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace lockwell::sync {

namespace {

// Case-insensitive comparison with a lower-case constant.
bool equals_lower(std::string_view text, std::string_view lower) {
  // Passing both ends makes a difference in length a mismatch. The cast is needed because
  // std::tolower is undefined for negative char values.
  return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}

// RFC 9110 token characters.
bool is_token(std::string_view text) {
  constexpr std::string_view symbols = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || symbols.find(c) != std::string_view::npos;
  });
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool is_port(std::string_view digits) {
  unsigned port = 0;
  // Requiring the parse to end at the last character refuses "80x"; an empty text or a number too
  // big for unsigned sets the error, and 65536 fails the range check.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  return error == std::errc{} && end == digits.data() + digits.size() && port <= 65535;
}

// ":<port>" or nothing.
bool is_port_suffix(std::string_view suffix) {
  return suffix.empty() || (suffix[0] == ':' && is_port(suffix.substr(1)));
}

bool is_ip_literal(std::string_view text, bool bracketed) {
  boost::system::error_code ec;
  if (bracketed) {
    boost::asio::ip::make_address_v6(std::string(text), ec);
    return !ec;
  }
  // Dotted quads only: Asio parses with the system's routine, which on Windows takes the old short
  // forms too ("1.2.3" as 1.2.0.3).
  const auto address = boost::asio::ip::make_address_v4(std::string(text), ec);
  return !ec && address.to_string() == text;
}

}  // namespace

bool is_json_content_type(std::string_view value) {
  const bool visible =
      std::all_of(value.begin(), value.end(), [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; });
  if (!visible) return false;
  const auto essence = trim(value.substr(0, value.find(';')));
  const auto slash = essence.find('/');
  if (slash == std::string_view::npos) return false;
  const auto type = essence.substr(0, slash);
  const auto subtype = essence.substr(slash + 1);
  // A slash is not a token character, so a second one, as in "application/json/x", is refused
  // here.
  if (!is_token(type) || !is_token(subtype) || !equals_lower(type, "application")) return false;
  constexpr std::string_view suffix = "+json";
  // The strict size comparison wants something before the suffix: "problem+json" passes, a bare
  // "+json" does not.
  return equals_lower(subtype, "json") ||
         (subtype.size() > suffix.size() &&
          equals_lower(subtype.substr(subtype.size() - suffix.size()), suffix));
}

bool is_direct_host(std::string_view value) {
  if (value.starts_with('[')) {
    const auto close = value.find(']');
    // For "[::1]:8080", close is 4, the literal is "::1" and the suffix ":8080".
    return close != std::string_view::npos && is_port_suffix(value.substr(close + 1)) &&
           is_ip_literal(value.substr(1, close - 1), true);
  }
  // Without a colon the index becomes the size, which leaves the suffix empty. An IPv6 address
  // without brackets fails: "::1" splits into an empty name and the suffix "::1", whose port text
  // ":1" is no number.
  const auto colon = std::min(value.find(':'), value.size());
  const auto name = value.substr(0, colon);
  return is_port_suffix(value.substr(colon)) &&
         (equals_lower(name, "localhost") || is_ip_literal(name, false));
}

}  // namespace lockwell::sync
