#include "host/platform/gtk/soup_http_client.hpp"

#include <memory>

namespace lockwell::gtk {

namespace {

constexpr gsize read_chunk = 64 * 1024;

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

  SoupHttpClient* client;
  HttpLimits limits;
  Done done;
  GObjectPtr<SoupMessage> message;
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  GObjectPtr<GInputStream> body_stream;
  std::string body;
  guint timer = 0;
  bool timed_out = false;

  ~Request() {
    if (timer != 0) g_source_remove(timer);
  }

  Error failure(GError* error) {
    if (timed_out) {
      g_clear_error(&error);
      return fail("no complete answer in time");
    }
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
  if (!message) return done(fail("the address " + url + " is not a web address"));
  if (!session_) session_.reset(soup_session_new_with_options("user-agent", user_agent_.c_str(), nullptr));

  auto* request = new Request{this, limits, std::move(done), std::move(message)};
  in_flight_.insert(request);
  request->timer = g_timeout_add(static_cast<guint>(limits.timeout.count()), on_timeout, request);
  soup_session_send_async(session_.get(), request->message.get(), G_PRIORITY_DEFAULT,
                          request->cancellable.get(), on_sent, request);
}

gboolean SoupHttpClient::on_timeout(gpointer data) {
  auto* request = static_cast<Request*>(data);
  request->timer = 0;
  request->timed_out = true;
  g_cancellable_cancel(request->cancellable.get());
  return G_SOURCE_REMOVE;
}

void SoupHttpClient::on_sent(GObject* source, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<Request*>(data);
  GError* error = nullptr;
  GInputStream* stream = soup_session_send_finish(SOUP_SESSION(source), result, &error);
  if (!stream) {
    auto failure = request->failure(error);
    if (request->client) return request->client->finish(request, std::move(failure));
    delete request;
    return;
  }
  request->body_stream.reset(stream);
  read_next(request);
}

void SoupHttpClient::read_next(Request* request) {
  g_input_stream_read_bytes_async(request->body_stream.get(), read_chunk, G_PRIORITY_DEFAULT,
                                  request->cancellable.get(), on_read, request);
}

void SoupHttpClient::on_read(GObject* source, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<Request*>(data);
  GError* error = nullptr;
  GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
  if (!request->client) {
    if (bytes) g_bytes_unref(bytes);
    g_clear_error(&error);
    delete request;
    return;
  }
  if (!bytes) return request->client->finish(request, request->failure(error));

  gsize size = 0;
  const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  if (size == 0) {
    g_bytes_unref(bytes);
    const unsigned status = soup_message_get_status(request->message.get());
    return request->client->finish(request, HttpResponse{status, std::move(request->body)});
  }
  if (request->body.size() + size > request->limits.max_body) {
    g_bytes_unref(bytes);
    return request->client->finish(
        request, fail("the answer is longer than " + std::to_string(request->limits.max_body) + " bytes"));
  }
  request->body.append(chunk, size);
  g_bytes_unref(bytes);
  read_next(request);
}

void SoupHttpClient::finish(Request* request, Result<HttpResponse> result) {
  std::unique_ptr<Request> owned(request);
  in_flight_.erase(request);
  request->done(std::move(result));
}

}  // namespace lockwell::gtk
