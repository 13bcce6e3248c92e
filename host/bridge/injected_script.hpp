#pragma once
// The script the host injects into its own page at document start: the bridge functions
// (`invoke`, `listen`, `unlisten` on window.__lockwell) and the drag-region mouse handler.
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lockwell {

// The name under which the page posts its calls to the host.
inline constexpr std::string_view message_handler_name = "lockwell";

std::string injected_script(std::string_view run_key);

// The script that hands one event to the page's listeners with the given subscription ids.
std::string event_delivery_script(std::string_view event, const std::vector<std::uint64_t>& ids,
                                  const boost::json::value& payload);

// What a call's promise settles with: {"ok": result} or {"err": text}, as JSON text.
std::string reply_text(const boost::json::value& result);
std::string error_reply_text(std::string_view message);

}  // namespace lockwell
