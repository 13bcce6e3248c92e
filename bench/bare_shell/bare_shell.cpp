// The engine's floor for the start-up and memory benchmarks: the app's own window and web view
// (same settings, same in-memory serving) showing a trivial page instead of the app's. Nothing
// else of the host runs: no store, no bridge services, no sync service.
#include <cstdio>

#include "host/data_dir.hpp"
#include "host/diagnostics.hpp"
#include "host/platform/gtk/gtk_shell.hpp"
#include "host/resources.hpp"

namespace lockwell {
extern const ResourceTable bare_page;
}

namespace {

// No bridge: the trivial page posts nothing and requests nothing but its own files.
class NoChannel final : public lockwell::platform::PageChannel {
 public:
  void message(std::string, lockwell::platform::Respond respond) override { respond("{}"); }
  std::unique_ptr<lockwell::platform::PageRequest> request(std::string_view) override { return nullptr; }
  void page_loaded() override {}
  void web_process_ended(std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
  using namespace lockwell;
  // The start-up bench reads when the load started from the trace, as it does for the app.
  diagnostics::start(argc, argv);
  try {
    const auto data_dir = default_data_dir();
    if (!data_dir) throw gtk::StartupError(data_dir.error());
    gtk::GtkShell shell(argc, argv);
    NoChannel channel;
    gtk::WebViewHooks hooks{
        .channel = channel,
        .on_external_link = [](const std::string&) {},
    };
    auto& web_view = shell.create_web_view({.page = bare_page,
                                            .injected_script = {},
                                            .message_handler = {},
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
