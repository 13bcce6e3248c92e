#pragma once
// The product's one seam to the timing marks that benchmarks and tests read. Builds with
// LOCKWELL_DIAGNOSTICS (the test preset) log them with --trace=FILE (see host/diagnostics/); every
// other build compiles each call here to nothing and holds none of their code. Link
// lockwell_diagnostics to include this.
#include <optional>
#include <string_view>

#ifndef LOCKWELL_DIAGNOSTICS
#error "host/diagnostics.hpp needs the lockwell_diagnostics target, which says whether marks are logged"
#endif

namespace lockwell::diagnostics {

#if LOCKWELL_DIAGNOSTICS
// With --trace=FILE among the arguments: starts the log in FILE, probes the main loop for long
// iterations ("main-busy <ms>") and marks "start". Call it before the main loop is made.
void start(int argc, char** argv);
// A line "<ms since the Unix epoch> <step>[ <figure>]" in the log, when started. Any thread.
void mark(std::string_view step, std::optional<double> figure = std::nullopt);
#else
inline void start(int, char**) {}
inline void mark(std::string_view, std::optional<double> = std::nullopt) {}
#endif

}  // namespace lockwell::diagnostics
