// The engine's floor for the start-up and memory benchmarks: the app's own window and web view
// (same settings, same in-memory serving) showing a trivial page instead of the app's. Nothing
// else of the host runs: no store, no bridge services, no sync service.
#include <cstdio>

#include "host/data_dir.hpp"
#include "host/platform/gtk/gtk_shell.hpp"
#include "host/platform/gtk/main_loop_probe.hpp"
#include "host/resources.hpp"

namespace lockwell {
extern const ResourceTable bare_page;
}

int main(int argc, char** argv) {
  using namespace lockwell;
  // The start-up bench reads when the load started from the trace, as it does for the app.
  gtk::trace_from_command_line(argc, argv);
  try {
    const auto data_dir = default_data_dir();
    if (!data_dir) throw gtk::StartupError(data_dir.error());
    gtk::GtkShell shell(argc, argv);
    gtk::WebViewHooks hooks{
        .on_message = [](std::string, std::function<void(std::string)> respond) { respond("{}"); },
        .on_page_load = [] {},
        .on_external_link = [](const std::string&) {},
    };
    auto& web_view = shell.create_web_view({.page = bare_page,
                                            .injected_script = {},
                                            .call_key = {},
                                            .data_dir = *data_dir,
                                            .automation = false,
                                            .devtools = false},
                                           std::move(hooks));
    web_view.load_entry();
    shell.run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bare_shell: %s\n", e.what());
    return 101;
  }
}
