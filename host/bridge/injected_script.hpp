#pragma once
// The script the host injects into its own page at document start: the bridge functions
// (`invoke`, `listen`, `unlisten` on window.__lockwell) and the drag-region mouse handler.
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lockwell {

// The name under which the page posts its calls to the host.
inline constexpr std::string_view message_handler_name = "lockwell";

// Calls longer than this many characters (a large vault's set) go as the body of a POST to
// `call_request_path` on the page's own origin instead: the web view converts a script message on
// the host's main thread at a cost that grows with its size, where a request body is only copied.
// The call text and its answer are the same either way.
inline constexpr std::size_t large_call_chars = 64 * 1024;
inline constexpr std::string_view call_request_path = "/.lockwell/call";

std::string injected_script(std::string_view run_key);

// The script that hands one event to the page's listeners with the given subscription ids.
std::string event_delivery_script(std::string_view event, const std::vector<std::uint64_t>& ids,
                                  const boost::json::value& payload);

// What a call's promise settles with: {"ok": result} or {"err": text}, as JSON text.
std::string reply_text(const boost::json::value& result);
std::string error_reply_text(std::string_view message);

}  // namespace lockwell
