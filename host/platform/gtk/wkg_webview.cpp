/*
 * Shows the application's page in a WebKit view, serves its files from memory under a scheme of
 * its own, and carries calls between page and host. `serve` handles page files and calls sent as
 * POST requests, while `on_message` takes calls sent as strings; both kinds of call go to the
 * channel in `hooks_`, which answers through a callback. Those callbacks hold a plain pointer to
 * the host, so it must outlive them. When the view is destroyed, `closed_` is set, and late
 * answers then merely release their references.
 */
#include "host/platform/gtk/wkg_webview.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "host/config.hpp"
#include "host/diagnostics.hpp"
#include "host/platform/gtk/call_body.hpp"
#include "host/platform/gtk/engine_tuning.hpp"

namespace lockwell::gtk {

namespace {

bool is_own_page(const char* uri) {
  return uri && std::string_view(uri).starts_with(std::string(config::origin) + "/");
}

WebKitWebContext* make_context(const std::filesystem::path& data_dir) {
  // Local storage and caches live in the application's own data folder, not the browser default.
  const auto data = (data_dir / "webview").string();
  const auto cache = (data_dir / "webview-cache").string();
  GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  // The context keeps its own reference to the manager; the caller owns the returned context.
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager.get());
  restore_egl_for_web_processes();
  // Every file is in memory already; a small cache model keeps the web process lean.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, code, message);
  webkit_uri_scheme_request_finish_error(request, error);
  // The request does not take over the error, so it is freed here.
  g_error_free(error);
}

void finish_with_bytes(WebKitURISchemeRequest* request, std::string bytes, const std::string& content_type) {
  // Read before the move below empties `bytes`.
  const auto size = static_cast<gint64>(bytes.size());
  // On the heap because WebKit reads the stream after this function has returned. The stream's own
  // free function does nothing, since the buffer belongs to this string.
  auto* owned = new std::string(std::move(bytes));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(owned->data(), size, [](gpointer) {}));
  // The stream borrows the bytes; they are freed with it.
  g_object_set_data_full(G_OBJECT(stream.get()), "bytes", owned,
                         [](gpointer p) { delete static_cast<std::string*>(p); });
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  // The content type alone does not reach the page's fetch(); a header does.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

WebViewHost::WebViewHost(GtkAppWindow& window, WebViewOptions options, WebViewHooks hooks)
    : window_(window),
      options_(std::move(options)),
      hooks_(std::move(hooks)),
      context_(make_context(options_.data_dir)),
      content_(webkit_user_content_manager_new()) {
  // `make_context` above reads `options_.data_dir` because the parameter has been moved from by
  // then; `options_` must therefore stay declared before `context_` in the class.
  const std::string scheme(config::scheme);
  // Done before the view exists, so that its first load already finds the scheme. WebKit gets
  // `this` without owning it, hence no destroy function.
  webkit_web_context_register_uri_scheme(context_.get(), scheme.c_str(), &WebViewHost::serve, this, nullptr);
  auto* security = webkit_web_context_get_security_manager(context_.get());
  // Makes the page a secure context, which some web APIs require; the next call lets fetch() send
  // requests to the scheme.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  // Automation takes two steps: the context must allow it, and the view below must be created as
  // controlled by it.
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    g_signal_connect(context_.get(), "automation-started", G_CALLBACK(&WebViewHost::on_automation_started),
                     this);
  }

  // Runs before the page's own scripts, so they can rely on what it sets up, and in the top frame
  // alone. The null lists put no limit on which addresses get it.
  WebKitUserScript* script =
      webkit_user_script_new(options_.injected_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
  webkit_user_script_unref(script);
  // An empty name means that the page gets no message handler. The name is also the signal's
  // detail, so both calls must use the same string.
  if (const auto& handler = options_.message_handler; !handler.empty()) {
    webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), handler.c_str(),
                                                                           nullptr);
    g_signal_connect(content_.get(), ("script-message-with-reply-received::" + handler).c_str(),
                     G_CALLBACK(&WebViewHost::on_message), this);
  }

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, options_.devtools);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  // The context and the content manager can be set only at construction. Sinking the floating
  // reference gives the host a reference of its own, so `view_` stays a valid object after the
  // window has destroyed the widget, and `closed_` tells the two states apart.
  view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager", content_.get(), "settings",
      settings, "is-controlled-by-automation", options_.automation ? TRUE : FALSE, nullptr)));
  g_object_unref(settings);
  // Closing the window destroys the view with it. From then on `evaluate` and pending answers
  // leave the view alone.
  g_signal_connect(
      view_, "destroy",
      G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<WebViewHost*>(self)->closed_ = true; }), this);

  // Files dropped on the window stay with the host: the page never sees them.
  gtk_drag_dest_unset(GTK_WIDGET(view_));

  g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebViewHost::on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&WebViewHost::on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&WebViewHost::on_web_process_terminated),
                   this);
  // window.open and target=_blank: no second window, ever.
  g_signal_connect(view_, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) {
                     return static_cast<GtkWidget*>(nullptr);
                   }),
                   nullptr);
  // window.close() and the automation's close take the window manager's road, through the page.
  g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer w) {
                     gtk_window_close(static_cast<GtkAppWindow*>(w)->widget());
                   }),
                   &window_);
  // Returning FALSE lets the web view handle the press as well; the window just notes it for
  // `start_dragging`.
  g_signal_connect(view_, "button-press-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, gpointer w) {
                     static_cast<GtkAppWindow*>(w)->record_press(*event);
                     return FALSE;
                   }),
                   &window_);

  gtk_container_add(GTK_CONTAINER(window_.widget()), GTK_WIDGET(view_));
}

WebViewHost::~WebViewHost() {
  // The window can hold the view longer than this host lives, and handlers left connected would be
  // called with a dangling `this`. The references come last, as the disconnects need the objects
  // alive.
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(content_.get(), this);
  g_signal_handlers_disconnect_by_data(context_.get(), this);
  g_object_unref(view_);
}

void WebViewHost::load_entry() { webkit_web_view_load_uri(view_, std::string(config::entry_url).c_str()); }

void WebViewHost::evaluate(const std::string& script) {
  // Scripts may still arrive after the window has closed; they are dropped. No callback is given
  // below either, so a script's result or error goes unnoticed.
  if (closed_) return;
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

void WebViewHost::serve(WebKitURISchemeRequest* request, gpointer self) {
  auto* host = static_cast<WebViewHost*>(self);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // The channel sees the path first: a non-null result means the path is a call, and null means a
  // page file. A missing path counts as "/".
  if (auto incoming = host->hooks_.channel.request(path ? path : "/"))
    return host->receive_request(request, std::move(incoming));
  auto resource = load_resource(host->options_.page, path ? path : "/");
  if (!resource)
    return finish_with_error(request, G_IO_ERROR_NOT_FOUND, "The page is missing from this build");
  finish_with_bytes(request, std::move(resource->bytes), resource->content_type);
}

void WebViewHost::receive_request(WebKitURISchemeRequest* request,
                                  std::unique_ptr<platform::PageRequest> incoming) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // Returned with a reference that this function owns: released on refusal, otherwise handed to
  // the `ReadJob`.
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (!method || std::string_view(method) != "POST" || !body) {
    if (body) g_object_unref(body);
    return finish_with_error(request, G_IO_ERROR_INVALID_DATA, "Malformed call");
  }
  struct ReadJob {
    GObjectPtr<GInputStream> body;
    // Owned by the PendingRequest, which goes only once the read is done.
    platform::PageRequest* incoming;
  };
  // Taken before `incoming` moves into the `PendingRequest` below. The worker uses this plain
  // pointer while the `PendingRequest` keeps the object alive.
  auto* reader = incoming.get();
  // A GIO worker reads the body and hands it over; the request is answered from the main thread once
  // it has. The request outlives both.
  GTask* task = g_task_new(nullptr, nullptr, &WebViewHost::on_request_read,
                           new PendingRequest{this, request, std::move(incoming)});
  // Keeps the request past the return of `serve`, since the answer comes later. Each path through
  // `on_request_read` has to give this reference back.
  g_object_ref(request);
  g_task_set_task_data(task, new ReadJob{GObjectPtr<GInputStream>(body), reader},
                       [](gpointer job) { delete static_cast<ReadJob*>(job); });
  // The worker touches the job alone. `closed_` and the WebKit request belong to the main thread,
  // where the task's callback runs.
  g_task_run_in_thread(task, [](GTask* read, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<ReadJob*>(data);
    // The page's own bytes, already in memory, so the read never waits.
    auto text =
        read_call_body(job->body.get(), job->incoming->body_limit(), job->incoming->usual_body_size());
    // Covers a body that could not be taken, such as one the reader rejects under `body_limit`;
    // the page then gets an error instead of an answer.
    if (!text) return g_task_return_new_error(read, G_IO_ERROR, G_IO_ERROR_INVALID_DATA, "Malformed call");
    // Must come before the task returns: from that point the main thread may call `answer` and
    // free the object.
    job->incoming->take(std::move(*text));
    g_task_return_boolean(read, TRUE);
  });
  // The running task holds its own reference until its callback has been called.
  g_object_unref(task);
}

void WebViewHost::on_request_read(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingRequest> pending(static_cast<PendingRequest*>(data));
  // False when the worker reported an error. Its text is not needed, as the page gets the same
  // fixed message.
  const bool taken = g_task_propagate_boolean(G_TASK(result), nullptr);
  WebViewHost* host = pending->host;
  WebKitURISchemeRequest* request = pending->request;
  // With the view gone there is no one to answer, so the request is only released.
  if (host->closed_) {
    g_object_unref(request);
  } else if (!taken) {
    finish_with_error(request, G_IO_ERROR_INVALID_DATA, "Malformed call");
    g_object_unref(request);
  } else {
    // The callback captures `host` and `request` but not `pending`, which is freed as this
    // function returns, possibly before the answer exists. It has to run exactly once: never would
    // leak the request, twice would release it too often.
    pending->incoming->answer([host, request](std::string answer) {
      // Checked again because the window may have closed while the answer was being worked out.
      if (!host->closed_) finish_with_bytes(request, std::move(answer), "application/json");
      g_object_unref(request);
    });
  }
}

gboolean WebViewHost::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                 gpointer self) {
  auto* host = static_cast<WebViewHost*>(self);
  // Calls come as strings; an object or a number makes the page's promise fail at once, without
  // reaching the channel.
  if (!jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "Malformed call");
    return TRUE;
  }
  GCharPtr text(jsc_value_to_string(value));
  // Store calls answer later, from a worker via the main thread; both handles must outlive this.
  auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  // Balanced in `respond`, which gives back both references even when the view has closed, and so
  // must be called exactly once.
  webkit_script_message_reply_ref(reply);
  // The host outlives every reply: the last ones run in the shutdown drain, before it goes.
  auto respond = [host, context, reply](std::string answer) {
    if (!host->closed_) {
      GObjectPtr<JSCValue> result(jsc_value_new_string(context, answer.c_str()));
      webkit_script_message_reply_return_value(reply, result.get());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  };
  host->hooks_.channel.message(text.get(), std::move(respond));
  // TRUE tells WebKit that the reply is taken care of here, though it may be sent later.
  return TRUE;
}

gboolean WebViewHost::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer self) {
  auto* host = static_cast<WebViewHost*>(self);
  // A response decision is of another class, so the cast below would not fit it; returning FALSE
  // leaves it to WebKit's default. The two remaining types both carry a navigation action.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A new window is refused even for the page's own address, because the type must match too.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_own_page(uri)) return FALSE;
  // Anything else would take the page away from its origin or open a window: refuse it, and
  // hand a link the user clicked to the system instead.
  if (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
      webkit_navigation_action_is_user_gesture(action) && uri)
    host->hooks_.on_external_link(uri);
  // Reached for clicked links and for navigations started by script alike. A clicked web link is
  // first passed to `on_external_link`; a scripted redirect to the same address is just dropped.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void WebViewHost::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  static constexpr std::string_view steps[] = {"load-started", "load-redirected", "load-committed",
                                               "load-finished"};
  // The event is the index, so the names must keep the order of WebKitLoadEvent: started is 0,
  // committed is 2 and gives "load-committed".
  diagnostics::mark(steps[event]);
  // At commit the new document has replaced the old one, so the channel is told once per document,
  // including the reload after a web process has died.
  if (event != WEBKIT_LOAD_COMMITTED) return;
  static_cast<WebViewHost*>(self)->hooks_.channel.page_loaded();
}

void WebViewHost::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                            gpointer self) {
  auto* host = static_cast<WebViewHost*>(self);
  // The window would otherwise keep the dead page's last frame, unlocked vault and all.
  static constexpr std::string_view reasons[] = {"crashed", "out of memory", "ended by the host"};
  // Reason 1 gives "out of memory"; a value past the table, such as 3, falls back to "ended"
  // instead of reading beyond it.
  const auto index = static_cast<std::size_t>(reason);
  host->hooks_.channel.web_process_ended(index < std::size(reasons) ? reasons[index] : "ended");
  // An end the host asked for itself (as the window goes) needs no new page.
  if (host->closed_ || reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  // Comes after the report, so the channel hears of the old page's end before `page_loaded`
  // announces the new one.
  webkit_web_view_reload(view);
}

void WebViewHost::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(config::window_title).c_str());
  webkit_automation_session_set_application_info(session, info);
  // The session keeps its own reference to the info.
  webkit_application_info_unref(info);
  // Gives the automation client the existing view rather than a new one. That view was created as
  // controlled by automation, which WebKit requires here.
  g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer host) {
                     return static_cast<WebViewHost*>(host)->view();
                   }),
                   self);
}

}  // namespace lockwell::gtk
