#pragma once
// The script the host injects into its own page at document start: the bridge functions
// (`invoke`, `listen`, `unlisten` on window.__lockwell) and the drag-region mouse handler, built
// from page/bridge/injected.
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lockwell {

// The script is built with the same values for the next four (page/bridge/injected/callChannel.ts):
// its generated source checks them against these when it compiles.

// The name under which the page posts its calls to the host.
inline constexpr std::string_view message_handler_name = "lockwell";

// Calls longer than this many characters (a large vault's set) go as the bodies of POSTs to
// `call_request_path` on the page's own origin instead: the web view converts a script message on
// the host's main thread at a cost that grows with its size, where a request body is only copied.
// They go as parts of at most `call_part_chars` (see CallParts), each posted in a task of its own:
// the engine holds the page's main thread for a time that grows faster than a body's size, 40 ms
// and more for a 4 MiB vault. The call text and its answer are the same either way.
inline constexpr std::size_t large_call_chars = 64 * 1024;
inline constexpr std::size_t call_part_chars = 1024 * 1024;
inline constexpr std::string_view call_request_path = "/.lockwell/call";
// No call the page makes comes near this; a body or a call past it is refused.
inline constexpr std::size_t call_text_limit = 256 * 1024 * 1024;

// The script for a page whose calls carry `run_key`, 64 lowercase hex digits as make_run_key gives;
// any other key throws std::invalid_argument.
std::string injected_script(std::string_view run_key);

// The script that hands one event to the page's listeners with the given subscription ids.
std::string event_delivery_script(std::string_view event, const std::vector<std::uint64_t>& ids,
                                  const boost::json::value& payload);

// What a call's promise settles with: {"ok": result} or {"err": text}, as JSON text.
std::string reply_text(const boost::json::value& result);
std::string error_reply_text(std::string_view message);

}  // namespace lockwell
