/*
 * Passes a link to the launcher only if its scheme is on a short list and something follows it.
 * link_scheme() extracts the scheme in lower case, may_open() decides, and call() answers with a
 * refusal, the launcher's error or null.
 */
#include "host/bridge/opener_service.hpp"

#include <algorithm>
#include <array>

#include "host/bridge/args.hpp"

namespace lockwell {

std::string link_scheme(std::string_view url) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and would count
  // as control characters.
  const bool clean = std::none_of(url.begin(), url.end(),
                                  [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
  const auto colon = url.find(':');
  if (!clean || colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // Digits and signs may not come first: "1a:x" yields no scheme, while "A1:x" yields "a1".
    if (!alpha && !(other && !scheme.empty())) return {};
    scheme.push_back(static_cast<char>(alpha ? (c | 0x20) : c));
  }
  return scheme;
}

bool may_open(std::string_view url) {
  static constexpr std::array<std::string_view, 4> allowed = {"http", "https", "mailto", "tel"};
  const auto scheme = link_scheme(url);
  // A link that link_scheme() rejected has an empty scheme, which matches no entry and stops here.
  if (std::find(allowed.begin(), allowed.end(), scheme) == allowed.end()) return false;
  // A web address needs a host; "https:foo" would be handed to the browser as a relative path.
  if (scheme == "http" || scheme == "https")
    return url.substr(scheme.size()).starts_with("://") && url.size() > scheme.size() + 3;
  // Something must follow the colon: "tel:" has 4 characters, not more than 3 + 1, so it is
  // refused.
  return url.size() > scheme.size() + 1;
}

bool OpenerService::call(std::string_view command, std::string_view operation,
                         const boost::json::object& args, Reply reply) {
  if (operation != "open_url") return false;
  auto url = args::require_string(args, "url", command);
  if (!url) {
    reply(Error{url.error()});
  } else if (!may_open(*url)) {
    reply(fail("Not allowed to open this address: only http, https, mailto and tel links can be opened"));
  } else if (auto launched = launcher_.launch(*url); !launched) {
    reply(Error{launched.error()});
  } else {
    reply(boost::json::value(nullptr));
  }
  return true;
}

}  // namespace lockwell
