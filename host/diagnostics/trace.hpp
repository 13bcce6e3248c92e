#pragma once
// A timing log for benchmarks: test builds open it with --trace=FILE (see host/diagnostics.hpp);
// other builds hold no trace at all. Each line is "<ms since the Unix epoch> <label>[ <figure>]", in the
// same clock the page's Date.now() reads, so a benchmark can line host and page events up.
#include <filesystem>
#include <optional>
#include <string_view>

namespace lockwell::trace {

// Starts the log; marks before this are dropped. A file that cannot be opened leaves it off.
bool start(const std::filesystem::path& file);

bool enabled();

// Thread-safe; writes nothing unless started.
void mark(std::string_view label, std::optional<double> figure = std::nullopt);

}  // namespace lockwell::trace
