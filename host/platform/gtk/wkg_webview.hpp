#pragma once
// The WebKitGTK web view: serves the compiled-in page under the private scheme, injects the
// bridge, carries calls and replies, and keeps the page from leaving its origin.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/bridge/call_parts.hpp"
#include "host/platform/gtk/gobject_ptr.hpp"
#include "host/platform/gtk/gtk_app_window.hpp"
#include "host/resources.hpp"

namespace lockwell::gtk {

struct WebViewHooks {
  // A message the page posted; `respond` must be called once, on the main thread.
  std::function<void(std::string message, std::function<void(std::string reply)> respond)> on_message;
  // The page (re)loaded: subscriptions and anything handed to the old page are void.
  std::function<void()> on_page_load;
  // The web process crashed or was killed; the page is loaded again right after.
  std::function<void(std::string_view reason)> on_web_process_ended;
  // The user followed a link out of the page.
  std::function<void(const std::string& uri)> on_external_link;
};

struct WebViewOptions {
  const ResourceTable& page;
  std::string injected_script;
  // The per-run key that the parts of a large call carry (see CallParts).
  std::string call_key;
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
  // A part of a call the page sent as requests rather than a script message (see large_call_chars).
  void receive_call(WebKitURISchemeRequest* request);
  struct PendingCall {
    WebViewHost* host;
    WebKitURISchemeRequest* request;
  };
  static void on_call_read(GObject*, GAsyncResult* result, gpointer call);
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
  // Parts are read and gathered on GIO's workers, several at a time, so the megabytes of a large
  // call are copied and joined off the main thread; a read still running when the web view goes
  // keeps this alive.
  std::shared_ptr<CallParts> call_parts_;
};

}  // namespace lockwell::gtk
