/*
 * Checks the digest, asks for the range of its prefix and searches the answer for the remaining
 * digits. A bad digest is answered at once, before any request; otherwise the reply travels with
 * the HTTP callback, which turns each failure into an error text and a success into a number.
 */
#include "host/breach/breach_service.hpp"

#include <algorithm>
#include <cctype>

#include "host/breach/range_reply.hpp"
#include "host/bridge/args.hpp"

namespace lockwell::breach {

namespace {

using namespace std::chrono_literals;

// A lookup that never answers would hold the detail view's spinner, or a whole scan, for good.
constexpr HttpLimits limits{15s, 1 << 20};
constexpr std::size_t digest_length = 40;
// The 35 digits left after the prefix are the length a range line starts with.
constexpr std::size_t prefix_length = 5;

Result<std::string> digest_argument(const boost::json::object& args, std::string_view command) {
  auto digest = args::require_string(args, "digest", command);
  if (!digest) return digest;
  // An empty string passes this test, so the length check below is what refuses it.
  const bool hex =
      std::all_of(digest->begin(), digest->end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
  if (digest->size() != digest_length || !hex)
    return args::invalid("digest", command, "expected a SHA-1 digest as 40 hexadecimal digits");
  // The suffix is compared case-sensitively with upper-case lines; a lower-case digest would
  // otherwise match nothing and count as 0.
  std::transform(digest->begin(), digest->end(), digest->begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return digest;
}

}  // namespace

bool BreachService::call(std::string_view command, std::string_view operation,
                         const boost::json::object& args, Reply reply) {
  // On false the reply has not been used; on true it has been called or handed to the request.
  if (operation != "count") return false;
  auto digest = digest_argument(args, command);
  if (!digest) {
    reply(Error{digest.error()});
    return true;
  }
  const auto url = base_ + "/range/" + digest->substr(0, prefix_length);
  // The callback owns its suffix and reply and captures no reference to this call's locals, which
  // are gone if the response arrives later.
  http_.get(
      url, limits,
      [suffix = digest->substr(prefix_length), reply = std::move(reply)](Result<HttpResponse> response) {
        // The texts name the service's failure, never the digest.
        if (!response) return reply(fail("The breach service could not be reached: " + response.error()));
        if (response->status < 200 || response->status > 299)
          return reply(fail("The breach service answered " + std::to_string(response->status)));
        auto count = count_in_range(response->body, suffix);
        if (!count) return reply(fail("The breach service's answer is unreadable: " + count.error()));
        reply(boost::json::value(*count));
      });
  return true;
}

}  // namespace lockwell::breach
