#pragma once
#include <libsoup/soup.h>

#include <string>
#include <unordered_set>

#include "host/platform/gtk/gobject_ptr.hpp"
#include "host/platform/http_client.hpp"

namespace lockwell::gtk {

// libsoup on the main loop: asynchronous, so a slow server never holds the window, and one
// session, so consecutive requests to a service reuse its connection. The body is read by libsoup
// in one operation rather than chunk by chunk from here: every chunk handed over costs a turn of
// the main loop, which a scan of a thousand lookups notices.
class SoupHttpClient final : public HttpClient {
 public:
  explicit SoupHttpClient(std::string user_agent) : user_agent_(std::move(user_agent)) {}
  SoupHttpClient(const SoupHttpClient&) = delete;
  SoupHttpClient& operator=(const SoupHttpClient&) = delete;
  // Cancels what is still on its way; nobody is told, since the page is gone by then.
  ~SoupHttpClient() override;

  void get(const std::string& url, HttpLimits limits, Done done) override;

 private:
  struct Request;
  static void on_headers(SoupMessage* message, gpointer data);
  static void on_body(GObject* source, GAsyncResult* result, gpointer data);
  static gboolean on_timeout(gpointer data);
  void finish(Request* request, Result<HttpResponse> result);

  std::string user_agent_;
  GObjectPtr<SoupSession> session_;  // made on the first request
  std::unordered_set<Request*> in_flight_;
};

}  // namespace lockwell::gtk
