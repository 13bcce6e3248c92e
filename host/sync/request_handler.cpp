/*
 * Turns a request into a response without any I/O of its own on the connection. answer_before_body
 * settles whatever the headers can settle and returns nullopt only for a sync whose body must be
 * read; the remaining answers cover what can happen after that. Replies are layered: empty_reply
 * sets the status and cross-origin headers, reply adds a typed body, and text_reply wraps plain
 * text. Bodies are shared pointers, so the ping text and a vault's rendered reply are each built
 * once and reused across threads.
 */
#include "host/sync/request_handler.hpp"

#include <boost/beast/http/error.hpp>

#include <charconv>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "host/sync/header_rules.hpp"
#include "host/sync/sorted_json.hpp"

namespace lockwell::sync {

namespace {

constexpr std::string_view ping_body = R"({"device":"Desktop","status":"Lockwell Desktop is ready!"})";
// The sync reply's own members, already in key order around the vault.
constexpr std::string_view sync_reply_head = R"({"desktop_items":)";
constexpr std::string_view sync_reply_tail = R"(,"message":"Data transferred securely.","status":"success"})";

constexpr std::string_view json_type = "application/json";
constexpr std::string_view text_type = "text/plain; charset=utf-8";
constexpr std::string_view buffer_failure = "Failed to buffer the request body: ";

SharedTextBody::value_type shared_text(std::string text) {
  return std::make_shared<const std::string>(std::move(text));
}

// Every response, of every status, carries the cross-origin headers.
Response empty_reply(http::status status, unsigned version, bool to_options) {
  Response response{status, version};
  response.set(http::field::access_control_allow_origin, "*");
  response.set(http::field::vary, "origin, access-control-request-method, access-control-request-headers");
  // Left out for OPTIONS, since this header concerns the actual response and not a preflight.
  if (!to_options) response.set(http::field::access_control_expose_headers, "*");
  // An explicit zero tells the client that no body follows, so a connection kept alive does not
  // leave it waiting. reply() replaces it with the real length.
  response.content_length(0);
  return response;
}

Response empty_reply(http::status status, const Request& request) {
  return empty_reply(status, request.version(), request.method() == http::verb::options);
}

Response reply(http::status status, const Request& request, std::string_view type,
               SharedTextBody::value_type body) {
  auto response = empty_reply(status, request);
  response.set(http::field::content_type, type);
  response.body() = std::move(body);
  // Must follow the body assignment: it takes the length from SharedTextBody::size and overwrites
  // the zero set by empty_reply.
  response.prepare_payload();
  return response;
}

Response text_reply(http::status status, const Request& request, std::string text) {
  return reply(status, request, text_type, shared_text(std::move(text)));
}

Response preflight(const Request& request) {
  auto response = empty_reply(http::status::ok, request);
  response.set(http::field::access_control_allow_methods, "*");
  response.set(http::field::access_control_allow_headers, "*");
  return response;
}

Response method_not_allowed(const Request& request, std::string_view allowed) {
  auto response = empty_reply(http::status::method_not_allowed, request);
  response.set(http::field::allow, allowed);
  return response;
}

Response ping(const Request& request) {
  // Initialised once, even when several threads serve their first ping together; after that only
  // the pointer is copied.
  static const auto body = shared_text(std::string(ping_body));
  // Built with the body in place even for HEAD, so that Content-Length is counted before the body
  // is dropped.
  auto response = reply(http::status::ok, request, json_type, body);
  // HEAD gets the headers of GET, Content-Length included, and no body.
  if (request.method() == http::verb::head) response.body() = nullptr;
  return response;
}

Response sync_reply(const Request& request, const SharedVault::Seeded& desktop_items) {
  // Syncs holding the same snapshot may arrive together: one renders while the others wait, then
  // all read the finished reply. If rendering throws, the flag stays unset and the next sync tries
  // again. With an empty vault the text starts {"desktop_items":[],"message":
  std::call_once(desktop_items.reply_rendered, [&] {
    std::string body(sync_reply_head);
    append_sorted_json(body, desktop_items.value);
    body.append(sync_reply_tail);
    desktop_items.reply = shared_text(std::move(body));
  });
  return reply(http::status::ok, request, json_type, desktop_items.reply);
}

// The parser refuses most ambiguous framings itself, but it lets a Transfer-Encoding whose last
// coding is not chunked pass (and then reads no body), and takes a Content-Length after such a
// header. Either way the peer and this server could disagree on where the request ends.
bool has_ambiguous_framing(const Request& request) {
  // "chunked" alone passes; "gzip" alone fails because the last coding is not chunked; "chunked"
  // beside a Content-Length fails on the count. Without Transfer-Encoding the result is false.
  return request.count(http::field::transfer_encoding) > 0 &&
         (request.count(http::field::content_length) > 0 || !request.chunked());
}

// The parser has already checked the value; a list of equal lengths ("5, 5") reads as its first.
bool declares_too_long_body(const Request& request) {
  const auto value = request[http::field::content_length];
  // Stays 0 when there is no Content-Length, as with a chunked body, so such a request goes on and
  // the session's parser applies the limit while reading. A declared 2097152 passes and 2097153
  // does not.
  std::uint64_t length = 0;
  std::from_chars(value.data(), value.data() + value.size(), length);
  return length > sync_body_limit;
}

// "/sync?x=1" gives "/sync". Without a '?', find returns npos and substr keeps the whole target.
// The result is a view into the request and must not outlive it.
std::string_view path_of(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

// The order matters. Framing comes first because its reply has to close the connection, and the
// host check precedes the preflight and the routes, so a request under another host name learns
// nothing about either.
std::optional<Response> answer_before_body(const Request& request) {
  if (has_ambiguous_framing(request)) return answer_malformed_request();
  // The count catches a missing and a repeated Host; indexing alone would show only the first of
  // several.
  if (request.count(http::field::host) != 1 || !is_direct_host(request[http::field::host])) {
    return empty_reply(http::status::misdirected_request, request);
  }
  // Answered before the path is looked at, so a preflight for an unknown path also gets 200.
  if (request.method() == http::verb::options) return preflight(request);

  const auto path = path_of(request.target());
  if (path == "/ping") {
    const auto method = request.method();
    if (method == http::verb::get || method == http::verb::head) return ping(request);
    return method_not_allowed(request, "GET,HEAD");
  }
  if (path != "/sync") return empty_reply(http::status::not_found, request);
  if (request.method() != http::verb::post) return method_not_allowed(request, "POST");
  if (!is_json_content_type(request[http::field::content_type])) {
    return text_reply(http::status::unsupported_media_type, request,
                      "Expected request with `Content-Type: application/json`");
  }
  // Refuses by the declared length, before any of the body is read, with the same 413 and text as
  // a body that passes the limit during reading.
  if (declares_too_long_body(request)) return answer_body_failure(request, http::error::body_limit);
  return std::nullopt;
}

Response answer_unparsable_body(const Request& request, std::string_view reason) {
  return text_reply(http::status::bad_request, request,
                    "Failed to parse the request body as JSON: " + std::string(reason));
}

Response accept_sync(const Request& request, boost::json::value payload, const SyncTargets& targets) {
  // Taken before the event goes out: if the page seeds a new vault in response, this phone still
  // gets the value that was current when its sync was accepted. The snapshot also keeps that value
  // alive until the reply is built.
  const auto desktop_items = targets.vault.snapshot();
  targets.notices.print("Received sync payload from mobile!");
  targets.events.emit("vault-sync-received", std::move(payload));
  return sync_reply(request, *desktop_items);
}

Response answer_sync_not_allowed(const Request& request) {
  return text_reply(http::status::forbidden, request, "Sync was not allowed on the desktop.");
}

Response answer_another_device_waiting(const Request& request) {
  return text_reply(http::status::service_unavailable, request, "Another device is waiting for approval.");
}

Response answer_body_failure(const Request& request, boost::beast::error_code ec) {
  // Only the size limit has its own status, 413; other read failures become a 400 carrying the
  // error's own message.
  if (ec == http::error::body_limit) {
    return text_reply(http::status::payload_too_large, request,
                      std::string(buffer_failure) + "length limit exceeded");
  }
  return text_reply(http::status::bad_request, request, std::string(buffer_failure) + ec.message());
}

// Where one request ends is unknown, so nothing after it on the connection can be trusted.
Response answer_malformed_request() {
  // There may be no parsed request to take the version from, so HTTP/1.1 is assumed, and the reply
  // is treated as not being for OPTIONS.
  auto response = empty_reply(http::status::bad_request, 11, false);
  response.keep_alive(false);
  return response;
}

}  // namespace lockwell::sync
