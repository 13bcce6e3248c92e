// The real side of host/diagnostics.hpp, built only with LOCKWELL_DIAGNOSTICS.
#include "host/diagnostics.hpp"

#include <chrono>
#include <filesystem>
#include <string_view>

#include "host/diagnostics/main_loop_probe.hpp"
#include "host/diagnostics/trace.hpp"

namespace lockwell::diagnostics {

// Begins at 1 to skip the program's name. If the option is repeated, the first file that opens
// keeps the log.
void start(int argc, char** argv) {
  constexpr std::string_view option = "--trace=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    // "--trace=/tmp/a.log" opens /tmp/a.log; if that fails, neither the probe nor the "start" mark
    // follows.
    if (arg.starts_with(option) && trace::start(std::filesystem::path(arg.substr(option.size())))) {
      probe_main_loop(std::chrono::milliseconds(8));
      trace::mark("start");
    }
  }
}

void mark(std::string_view step, std::optional<double> figure) { trace::mark(step, figure); }

}  // namespace lockwell::diagnostics
