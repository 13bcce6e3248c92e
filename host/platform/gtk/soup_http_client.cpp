/*
 * Sends HTTP GET requests under a size and a time limit and reports each result to its callback on
 * the main loop. `get` records a `Request` in `in_flight_` and starts the transfer; the timeout
 * and the header check merely set a flag and cancel it. A started request therefore ends in one
 * place, `on_body`, which passes the result to `finish`, or just frees the request if the client
 * has been destroyed meanwhile.
 */
#include "host/platform/gtk/soup_http_client.hpp"

#include <memory>

namespace lockwell::gtk {

namespace {

// Takes ownership of `error`; null gets the general wording.
std::string take_message(GError* error) {
  std::string message = error ? error->message : "the transfer broke off";
  g_clear_error(&error);
  return message;
}

}  // namespace

struct SoupHttpClient::Request {
  Request(SoupHttpClient* owner, HttpLimits limits_, Done done_, GObjectPtr<SoupMessage> message_)
      : client(owner), limits(limits_), done(std::move(done_)), message(std::move(message_)) {}
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  // Null once the client is destroyed; `on_body` checks it before calling `finish`.
  SoupHttpClient* client;
  HttpLimits limits;
  Done done;
  GObjectPtr<SoupMessage> message;
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  // Zero when no timeout is pending, so the destructor does not remove a source that has already
  // fired.
  guint timer = 0;
  bool timed_out = false;
  bool too_long = false;

  ~Request() {
    if (timer != 0) g_source_remove(timer);
  }

  Error failure(GError* error) const {
    // A transfer cancelled by one of the limits fails with a plain "cancelled" error, so that
    // error is dropped and the flag supplies the real reason.
    if (timed_out || too_long) g_clear_error(&error);
    if (timed_out) return fail("no complete answer in time");
    if (too_long) return fail("the answer is longer than " + std::to_string(limits.max_body) + " bytes");
    return fail(take_message(error));
  }
};

// A cancelled request still reports back, from the main loop if it turns again; it then frees
// itself without reaching into this object.
SoupHttpClient::~SoupHttpClient() {
  for (auto* request : in_flight_) {
    request->client = nullptr;
    g_cancellable_cancel(request->cancellable.get());
  }
}

void SoupHttpClient::get(const std::string& url, HttpLimits limits, Done done) {
  GObjectPtr<SoupMessage> message(soup_message_new(SOUP_METHOD_GET, url.c_str()));
  // This failure reaches the callback before `get` returns; the others come later from the main
  // loop.
  if (!message) return done(fail("the address " + url + " is not a web address"));
  if (!session_) session_.reset(soup_session_new_with_options("user-agent", user_agent_.c_str(), nullptr));

  auto* request = new Request{this, limits, std::move(done), std::move(message)};
  in_flight_.insert(request);
  request->timer = g_timeout_add(static_cast<guint>(limits.timeout.count()), on_timeout, request);
  g_signal_connect(request->message.get(), "got-headers", G_CALLBACK(on_headers), request);
  soup_session_send_and_read_async(session_.get(), request->message.get(), G_PRIORITY_DEFAULT,
                                   request->cancellable.get(), on_body, request);
}

gboolean SoupHttpClient::on_timeout(gpointer data) {
  auto* request = static_cast<Request*>(data);
  // Returning G_SOURCE_REMOVE below ends the source, so its id must not be removed again.
  request->timer = 0;
  request->timed_out = true;
  g_cancellable_cancel(request->cancellable.get());
  return G_SOURCE_REMOVE;
}

// A body whose declared length is over the limit is not read at all; one without a declared
// length is checked once it is in, and held to the time limit while it comes.
void SoupHttpClient::on_headers(SoupMessage* message, gpointer data) {
  auto* request = static_cast<Request*>(data);
  auto* headers = soup_message_get_response_headers(message);
  if (soup_message_headers_get_encoding(headers) != SOUP_ENCODING_CONTENT_LENGTH) return;
  if (soup_message_headers_get_content_length(headers) <= static_cast<goffset>(request->limits.max_body))
    return;
  request->too_long = true;
  g_cancellable_cancel(request->cancellable.get());
}

void SoupHttpClient::on_body(GObject* source, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<Request*>(data);
  // The message may outlive the request, whose pointer the "got-headers" handler holds.
  g_signal_handlers_disconnect_by_data(request->message.get(), request);
  GError* error = nullptr;
  GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
  if (!request->client) {
    if (bytes) g_bytes_unref(bytes);
    g_clear_error(&error);
    delete request;
    return;
  }
  if (!bytes) return request->client->finish(request, request->failure(error));

  gsize size = 0;
  const auto* body = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // Catches bodies that came without a declared length. As with the header check, exactly
  // `max_body` bytes still pass.
  if (size > request->limits.max_body) {
    g_bytes_unref(bytes);
    request->too_long = true;
    return request->client->finish(request, request->failure(nullptr));
  }
  HttpResponse response{soup_message_get_status(request->message.get()), std::string(body, size)};
  g_bytes_unref(bytes);
  request->client->finish(request, std::move(response));
}

void SoupHttpClient::finish(Request* request, Result<HttpResponse> result) {
  // Frees the request after the callback returns. Nothing of the client is used once `done` has
  // been called.
  std::unique_ptr<Request> owned(request);
  in_flight_.erase(request);
  request->done(std::move(result));
}

}  // namespace lockwell::gtk
