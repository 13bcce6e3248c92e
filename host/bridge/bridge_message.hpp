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
// refused before anything in it is looked at further.
Result<BridgeCall> parse_bridge_call(std::string_view text, std::string_view run_key);

// A fresh per-run key: 32 bytes from the system's secure random source, as hex.
std::string make_run_key();

}  // namespace lockwell
