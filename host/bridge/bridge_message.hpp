#pragma once
// One call from the page: the JSON text {key, cmd, args} that the injected script posts.
#include <boost/json/object.hpp>

#include <string>
#include <string_view>

#include "host/result.hpp"

namespace lockwell {

struct BridgeCall {
  std::string cmd;
  boost::json::object args;
};

// Parses a posted message and checks its per-run key. A message without the right key is
// refused before anything in it is looked at further. A message nested deeper than
// max_call_depth is refused for that, whatever its key: the parser gives up before reading it.
Result<BridgeCall> parse_bridge_call(std::string_view text, std::string_view run_key);

// The answer to anything that does not carry the per-run key.
extern const Error call_refused;

// Compares two keys in a time that does not depend on where they differ.
bool same_run_key(std::string_view a, std::string_view b);

// A fresh per-run key: 32 bytes from the system's secure random source, as hex.
std::string make_run_key();

}  // namespace lockwell
