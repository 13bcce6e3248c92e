#pragma once
// The WebKitGTK web view: serves the compiled-in page under the private scheme, injects the
// bridge's script, carries the page's messages and call requests to the bridge's channel and its
// answers back (as texts it does not read), and keeps the page from leaving its origin.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/platform/gtk/gobject_ptr.hpp"
#include "host/platform/gtk/gtk_app_window.hpp"
#include "host/platform/page_channel.hpp"
#include "host/resources.hpp"

namespace lockwell::gtk {

struct WebViewHooks {
  // What the page sends, and its loads and the web process's end. Called on the main thread, but
  // for the call requests' bodies (see PageRequest::take), which GIO's workers hand over. It must
  // outlive the web view.
  platform::PageChannel& channel;
  // The user followed a link out of the page. Main thread.
  std::function<void(const std::string& uri)> on_external_link;
};

struct WebViewOptions {
  const ResourceTable& page;
  std::string injected_script;
  // The name under which the page posts its script messages; none registered when empty.
  std::string message_handler;
  std::filesystem::path data_dir;
  bool automation = false;
  bool devtools = false;
};

class WebViewHost {
 public:
  WebViewHost(GtkAppWindow& window, WebViewOptions options, WebViewHooks hooks);
  ~WebViewHost();
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;

  void load_entry();
  // Does nothing once the window is gone: events for a closed page are dropped.
  void evaluate(const std::string& script);
  WebKitWebView* view() const { return view_; }

 private:
  static void serve(WebKitURISchemeRequest* request, gpointer self);
  // A request the channel takes (a part of a large call): its body is read and handed over on a
  // GIO worker, so that megabytes are copied off the main thread, and answered from the main thread.
  void receive_request(WebKitURISchemeRequest* request, std::unique_ptr<platform::PageRequest> incoming);
  struct PendingRequest {
    WebViewHost* host;
    WebKitURISchemeRequest* request;
    // Taken on the worker, answered on the main thread.
    std::unique_ptr<platform::PageRequest> incoming;
  };
  static void on_request_read(GObject*, GAsyncResult* result, gpointer pending);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                        gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);

  GtkAppWindow& window_;
  WebViewOptions options_;
  WebViewHooks hooks_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  // Our own reference besides the window's: replies and events may still arrive after the window
  // has destroyed its child, and must find a live object that tells them to stop.
  WebKitWebView* view_;
  bool closed_ = false;
};

}  // namespace lockwell::gtk
