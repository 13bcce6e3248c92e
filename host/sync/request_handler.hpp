#pragma once
// The sync service's HTTP behaviour as functions of the request alone: the host check, the
// cross-origin headers, routing, the checks a sync must pass, and every reply. Nothing here
// touches a socket; the session reads requests and writes what these functions answer.
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

#include "host/bridge/event_sink.hpp"
#include "host/sync/notice_printer.hpp"
#include "host/sync/shared_text_body.hpp"
#include "host/sync/shared_vault.hpp"

namespace lockwell::sync {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;
using Response = http::response<SharedTextBody>;

inline constexpr std::size_t sync_body_limit = 2 * 1024 * 1024;

// What an accepted sync reads and where it reports.
struct SyncTargets {
  SharedVault& vault;
  EventSink& events;
  NoticePrinter& notices;
};

// The reply that the request line and headers decide on their own (the body of `request` is not
// looked at), or nullopt for a sync that passes them and needs its body read.
std::optional<Response> answer_before_body(const Request& request);

// A sync that answer_before_body let through, whose body is not one JSON value: `reason` is what
// parse_json_body said.
Response answer_unparsable_body(const Request& request, std::string_view reason);

// The reply to a sync whose body parsed as `payload`, once it may go on. It takes the shared vault,
// prints its notice and emits `payload` to the page before the reply is built.
Response accept_sync(const Request& request, boost::json::value payload, const SyncTargets& targets);

// A parsed sync the user did not allow: refused, unanswered in time, or the sync screen closed.
Response answer_sync_not_allowed(const Request& request);

// A parsed sync that arrived while the user is asked about another device.
Response answer_another_device_waiting(const Request& request);

// Reading the body of a sync failed with `ec`.
Response answer_body_failure(const Request& request, boost::beast::error_code ec);

// The request line or headers could not be parsed, or do not say plainly where the body ends.
// The reply closes the connection.
Response answer_malformed_request();

}  // namespace lockwell::sync
