// Process entry: builds the host in start-up order, runs the window, maps start-up failures to
// exit status 101. Writes nothing to standard output itself.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "host/bridge/bridge_message.hpp"
#include "host/bridge/close_handshake.hpp"
#include "host/bridge/dispatcher.hpp"
#include "host/bridge/event_commands.hpp"
#include "host/bridge/event_hub.hpp"
#include "host/bridge/injected_script.hpp"
#include "host/bridge/opener_service.hpp"
#include "host/bridge/resource_commands.hpp"
#include "host/bridge/store_commands.hpp"
#include "host/bridge/window_commands.hpp"
#include "host/config.hpp"
#include "host/data_dir.hpp"
#include "host/platform/gtk/gtk_main_thread.hpp"
#include "host/platform/gtk/gtk_shell.hpp"
#include "host/platform/gtk/gtk_timer.hpp"
#include "host/platform/gtk/gtk_uri_launcher.hpp"
#include "host/platform/gtk/main_loop_probe.hpp"
#include "host/platform/network_tables.hpp"
#include "host/private_dir.hpp"
#include "host/single_instance.hpp"
#include "host/store/store_registry.hpp"
#include "host/sync/shared_vault.hpp"
#include "host/sync/sync_commands.hpp"
#include "host/sync/sync_service.hpp"
#include "host/trace.hpp"
#include "host/worker_pool.hpp"

namespace lockwell {
extern const ResourceTable page_resources;
}

namespace {

using namespace lockwell;

// Release builds read no command line; test builds accept --automation for WebDriver.
bool automation_requested(int argc, char** argv) {
  if constexpr (!LOCKWELL_AUTOMATION) return false;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--automation") return true;
  return false;
}

// Test builds: --trace=FILE logs the start-up steps and long main-loop iterations for benchmarks.
void start_trace(int argc, char** argv) {
  if constexpr (!LOCKWELL_AUTOMATION) return;
  constexpr std::string_view option = "--trace=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with(option) && trace::start(std::filesystem::path(arg.substr(option.size())))) {
      gtk::probe_main_loop(std::chrono::milliseconds(8));
      trace::mark("start");
    }
  }
}

int run(int argc, char** argv) {
  start_trace(argc, argv);
  const bool automation = automation_requested(argc, argv);
  auto data_dir = default_data_dir();
  if (!data_dir) throw gtk::StartupError(data_dir.error());
  // The data folder holds the vault, and the web view keeps its storage and caches beside it with
  // whatever mode the process creates files: everything made from here on is the user's alone.
  ::umask(077);
  if (auto made = make_private_data_dir(*data_dir); !made)
    throw gtk::StartupError("cannot prepare the data folder " + data_dir->string() + ": " + made.error());
  auto instance = SingleInstance::claim(*data_dir);
  if (!instance) throw gtk::StartupError("cannot lock the data folder: " + instance.error());
  if (!*instance) {
    // Another copy runs on this data folder: it shows its window, and this one leaves without
    // touching the store or the sync port.
    const char* startup_id = std::getenv("DESKTOP_STARTUP_ID");
    if (auto asked = ask_to_present(*data_dir, startup_id ? startup_id : "", std::chrono::seconds(5)); !asked)
      std::cerr << "lockwell-desktop: already running for this data folder, which did not answer: "
                << asked.error() << std::endl;
    return 0;
  }
  trace::mark("instance-claimed");

  WorkerPool pool;
  sync::SharedVault shared_vault;
  StoreRegistry stores(pool, *data_dir, [](const std::filesystem::path& backup) {
    std::cerr << "lockwell-desktop: the store file could not be read; its bytes are kept in "
              << backup.string() << std::endl;
  });
  gtk::GioUriLauncher launcher;
  const auto network_tables = platform::make_network_tables();
  HostCommands host_commands;
  sync::register_sync_commands(host_commands, shared_vault, *network_tables);
  trace::mark("services-built");

  gtk::GtkShell shell(argc, argv);
  trace::mark("gtk-ready");
  const std::string run_key = make_run_key();

  gtk::WebViewHost* web_view = nullptr;
  EventHub events(gtk::run_on_main, [&](const std::string& event, const std::vector<std::uint64_t>& ids,
                                        const boost::json::value& payload) {
    web_view->evaluate(event_delivery_script(event, ids, payload));
  });

  CloseHandshake closing([&shell] { shell.window().close(); }, events, gtk::start_timer, config::close_grace);
  shell.on_close_request([&closing] { closing.request(); });

  StoreCommands store_commands(stores);
  EventCommands event_commands(events);
  WindowCommands window_commands(shell.window());
  WebviewCommands webview_commands(shell.window());
  AppCommands app_commands;
  OpenerService opener(launcher);
  ResourceCommands resource_commands(stores);
  Dispatcher dispatcher(host_commands, std::string(config::window_label));
  dispatcher.add_service("store", store_commands);
  dispatcher.add_service("event", event_commands);
  dispatcher.add_service("window", window_commands);
  dispatcher.add_service("webview", webview_commands);
  dispatcher.add_service("app", app_commands);
  dispatcher.add_service("opener", opener);
  dispatcher.add_service("resources", resource_commands);

  gtk::WebViewHooks hooks{
      .on_message =
          [&](std::string message, std::function<void(std::string)> respond) {
            auto call = parse_bridge_call(message, run_key);
            if (!call) return respond(error_reply_text(call.error()));
            dispatcher.dispatch(*call, [respond = std::move(respond)](Result<boost::json::value> result) {
              auto text = result ? reply_text(*result) : error_reply_text(result.error());
              gtk::run_on_main([respond, text = std::move(text)] { respond(text); });
            });
          },
      // A reload (the settings wipe reloads the page) must not leave the last vault on offer to
      // the network, nor subscriptions of the old page.
      .on_page_load =
          [&] {
            events.reset();
            shared_vault.reset();
          },
      .on_external_link =
          [&](const std::string& uri) {
            if (may_open(uri)) (void)launcher.launch(uri);
          },
  };
  web_view = &shell.create_web_view({.page = page_resources,
                                     .injected_script = injected_script(run_key),
                                     .data_dir = *data_dir,
                                     .automation = automation,
                                     .devtools = LOCKWELL_DEVTOOLS},
                                    std::move(hooks));
  trace::mark("web-view-created");
  web_view->load_entry();
  trace::mark("load-issued");

  sync::start_sync_service(pool, shared_vault, events, std::cout, std::cerr);
  trace::mark("sync-started");

  bool window_open = true;
  auto listening = (*instance)->listen(pool, [&](std::string startup_id) {
    gtk::run_on_main([&, startup_id = std::move(startup_id)] {
      if (window_open) shell.window().present(startup_id);
    });
  });
  if (!listening)
    std::cerr << "lockwell-desktop: later starts cannot reach this one: " << listening.error() << std::endl;
  trace::mark("loop-entered");

  shell.run();
  window_open = false;
  // Saves the page issued before the window closed still reach the disk; then the workers stop,
  // since they may hold references into this frame. What they left for the main thread (replies
  // and events for the closed page, which the web view drops) runs before this frame goes.
  stores.settle(std::chrono::seconds(5));
  pool.stop();
  gtk::run_pending_main_tasks();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "lockwell-desktop: fatal: " << e.what() << std::endl;
    return 101;
  }
}
