// Process entry: builds the host in start-up order, runs the window, maps start-up failures to
// exit status 101. Writes nothing to standard output itself.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "host/bridge/bridge_channel.hpp"
#include "host/bridge/bridge_message.hpp"
#include "host/bridge/injected_script.hpp"
#include "host/config.hpp"
#include "host/data_dir.hpp"
#include "host/diagnostics.hpp"
#include "host/platform/gtk/gtk_main_thread.hpp"
#include "host/platform/gtk/gtk_shell.hpp"
#include "host/private_dir.hpp"
#include "host/single_instance.hpp"
#include "src/host_services.hpp"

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

int run(int argc, char** argv) {
  // Test builds: --trace=FILE logs the start-up steps, the arrival of large calls and long main-loop
  // iterations for benchmarks.
  diagnostics::start(argc, argv);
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
  diagnostics::mark("instance-claimed");

  gtk::GtkShell shell(argc, argv);
  diagnostics::mark("gtk-ready");
  const std::string run_key = make_run_key();

  // The first load goes out before the rest of the host is built, so the web process starts
  // while it is. The web view calls the bridge and the hooks only from the main loop, which runs
  // once `services` exists, and the services and the bridge go before the shell, whose web view
  // they deliver events to and which stops calling them once the loop has ended.
  std::unique_ptr<HostServices> services;
  BridgeChannel bridge(
      run_key, {
                   .on_call =
                       [&services](std::string call, platform::Respond respond) {
                         services->on_message(std::move(call), std::move(respond));
                       },
                   .on_page_load = [&services] { services->on_page_load(); },
                   .on_web_process_ended =
                       [&services](std::string_view reason) { services->on_web_process_ended(reason); },
               });
  auto& web_view = shell.create_web_view(
      {.page = page_resources,
       .injected_script = injected_script(run_key),
       .message_handler = std::string(message_handler_name),
       .data_dir = *data_dir,
       .automation = automation,
       .devtools = LOCKWELL_DEVTOOLS},
      {
          .channel = bridge,
          .on_external_link = [&services](const std::string& uri) { services->on_external_link(uri); },
      });
  diagnostics::mark("web-view-created");
  web_view.load_entry();
  diagnostics::mark("load-issued");

  services = std::make_unique<HostServices>(shell, web_view, *data_dir, run_key);
  diagnostics::mark("services-built");

  bool window_open = true;
  auto listening = (*instance)->listen(services->pool(), [&](std::string startup_id) {
    gtk::run_on_main([&, startup_id = std::move(startup_id)] {
      if (window_open) shell.window().present(startup_id);
    });
  });
  if (!listening)
    std::cerr << "lockwell-desktop: later starts cannot reach this one: " << listening.error() << std::endl;
  diagnostics::mark("loop-entered");

  shell.run();
  window_open = false;
  services->shut_down();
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
