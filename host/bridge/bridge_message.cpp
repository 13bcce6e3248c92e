#include "host/bridge/bridge_message.hpp"

#include <array>
#include <boost/json/parse.hpp>
#include <stdexcept>

#include "host/bridge/json_depth.hpp"
#include "host/random_bytes.hpp"

namespace lockwell {

const Error call_refused{"Call refused: it does not come from this application's page"};

namespace {

// The parser stops at the first level too deep, before any key could be checked. Saying so
// carries out nothing of the call, and tells the page why a seeding failed.
const Error call_too_deep{"Call refused: it is nested too deeply"};

}  // namespace

// Compares without an early exit, so timing says nothing about how much of a key matched.
bool same_run_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

Result<BridgeCall> parse_bridge_call(std::string_view text, std::string_view run_key) {
  boost::system::error_code ec;
  boost::json::parse_options options;
  options.max_depth = max_call_depth;
  boost::json::value message = boost::json::parse(text, ec, {}, options);
  if (ec == boost::json::error::too_deep) return call_too_deep;
  if (ec || !message.is_object()) return call_refused;
  auto& object = message.get_object();

  const auto* key = object.if_contains("key");
  if (!key || !key->is_string() || !same_run_key(key->get_string(), run_key)) return call_refused;

  const auto* cmd = object.if_contains("cmd");
  if (!cmd || !cmd->is_string()) return fail("Malformed call: `cmd` must be a text");

  BridgeCall call{std::string(cmd->get_string()), {}};
  if (auto* args = object.if_contains("args")) {
    if (args->is_object())
      call.args = std::move(args->get_object());
    else if (!args->is_null())
      return fail("Malformed call: `args` of " + call.cmd + " must be an object");
  }
  return call;
}

std::string make_run_key() {
  std::array<unsigned char, 32> bytes{};
  if (!fill_random(bytes)) throw std::runtime_error("no secure random source for the bridge key");
  static constexpr char digits[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    key.push_back(digits[b >> 4]);
    key.push_back(digits[b & 15]);
  }
  return key;
}

}  // namespace lockwell
