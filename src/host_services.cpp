/*
 * Wires the page to the host: the constructor builds the services and registers them under the
 * names the page calls, and a message is parsed with the run key, dispatched, and answered on the
 * main thread. A new page load and a dead web process share one path, which withdraws whatever the
 * old page had handed over. Shutdown settles the stores while the workers still run, then stops
 * them.
 */
#include "src/host_services.hpp"

#include <iostream>
#include <utility>
#include <vector>

#include "host/bridge/bridge_message.hpp"
#include "host/bridge/injected_script.hpp"
#include "host/clipboard/clipboard_commands.hpp"
#include "host/config.hpp"
#include "host/files/file_commands.hpp"
#include "host/platform/gtk/gtk_main_thread.hpp"
#include "host/platform/gtk/gtk_timer.hpp"
#include "host/session/lock_requests.hpp"
#include "host/sync/sync_commands.hpp"
#include "host/sync/sync_service.hpp"

namespace lockwell {

// The header's declaration order, not this list, sets the order of construction: pool_ exists
// before stores_ and kdf_ take it, and host_commands_ before dispatcher_. Moving a member there
// can hand another one a dependency that is not built yet.
HostServices::HostServices(gtk::GtkShell& shell, gtk::WebViewHost& web_view,
                           const std::filesystem::path& data_dir, std::string run_key)
    : run_key_(std::move(run_key)),
      stores_(pool_, data_dir,
              [](const std::filesystem::path& backup) {
                std::cerr << "lockwell-desktop: the store file could not be read; its bytes are kept in "
                          << backup.string() << std::endl;
              }),
      network_tables_(platform::make_network_tables()),
      events_(gtk::run_on_main,
              [&web_view](const std::string& event, const std::vector<std::uint64_t>& ids,
                          const boost::json::value& payload) {
                web_view.evaluate(event_delivery_script(event, ids, payload));
              }),
      sync_consent_(events_),
      closing_([&shell] { shell.window().close(); }, events_, gtk::start_timer, config::close_grace),
      store_commands_(stores_),
      event_commands_(events_),
      window_commands_(shell.window()),
      webview_commands_(shell.window()),
      opener_(launcher_),
      http_(std::string(config::window_title) + "/" + std::string(config::version)),
      breach_(http_, std::string(config::breach_service)),
      kdf_(pool_),
      secret_copy_(clipboard_, gtk::start_timer),
      file_dialogs_(shell.window().widget()),
      resource_commands_(stores_),
      dispatcher_(host_commands_, std::string(config::window_label)) {
  sync::register_sync_commands(host_commands_, shared_vault_, sync_consent_, *network_tables_);
  clipboard::register_clipboard_commands(host_commands_, secret_copy_);
  files::register_file_commands(host_commands_, file_dialogs_, pool_);
  host_commands_.add("hold_window_close", [this](const boost::json::object&) -> Result<boost::json::value> {
    closing_.hold();
    return boost::json::value(nullptr);
  });
  dispatcher_.add_service("store", store_commands_);
  dispatcher_.add_service("event", event_commands_);
  dispatcher_.add_service("window", window_commands_);
  dispatcher_.add_service("webview", webview_commands_);
  dispatcher_.add_service("app", app_commands_);
  dispatcher_.add_service("opener", opener_);
  dispatcher_.add_service("breach", breach_);
  dispatcher_.add_service("kdf", kdf_);
  dispatcher_.add_service("resources", resource_commands_);
  shell.on_close_request([this] { closing_.request(); });
  // From here the pool's threads may use shared_vault_, sync_consent_ and events_, even before
  // this constructor returns; all three are built by then. The result is dropped, so a failed bind
  // does not stop start-up.
  sync::start_sync_service(pool_, shared_vault_, sync_consent_, events_, std::cout, std::cerr);
  session::forward_lock_requests(lock_signals_, events_);
}

// A message that does not parse is answered at once and never reaches the dispatcher.
void HostServices::on_message(std::string message, std::function<void(std::string)> respond) {
  auto call = parse_bridge_call(message, run_key_);
  if (!call) return respond(error_reply_text(call.error()));
  dispatcher_.dispatch(*call, [respond = std::move(respond)](Result<boost::json::value> result) {
    auto text = result ? reply_text(*result) : error_reply_text(result.error());
    // A result may come from a worker thread, so the reply is handed to the main thread; its text
    // is built beforehand, which leaves only the delivery to do there.
    gtk::run_on_main([respond, text = std::move(text)] { respond(text); });
  });
}

// The old page can no longer withdraw the vault from the network, merge what the phone posts or
// answer a question: nothing handed to it may outlive it.
void HostServices::forget_page() {
  events_.reset();
  // Goes before end_visit(): outside a visit a sync is let through unasked, and by then the old
  // page's vault has to be gone.
  shared_vault_.reset();
  sync_consent_.end_visit();
}

// A reload (the settings wipe reloads the page) starts a new page.
void HostServices::on_page_load() { forget_page(); }

// Done at once, not when the reload commits: until then the dead page's vault would stay on offer.
void HostServices::on_web_process_ended(std::string_view reason) {
  forget_page();
  std::cerr << "lockwell-desktop: the web process ended (" << reason << "); the page is loaded again, locked"
            << std::endl;
}

void HostServices::on_external_link(const std::string& uri) {
  // A link that may_open() refuses is dropped without a word, and a failed launch is ignored too.
  if (may_open(uri)) (void)launcher_.launch(uri);
}

void HostServices::shut_down() {
  secret_copy_.clear();
  // Has to come before stop(), which drops queued work: store operations run on this pool, and a
  // save still in the queue would be lost.
  stores_.settle(std::chrono::seconds(5));
  pool_.stop();
  // The workers are joined by now, so none of them can add another task behind this last run.
  gtk::run_pending_main_tasks();
}

}  // namespace lockwell
