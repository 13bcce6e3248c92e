#pragma once
// Test builds and benchmarks only: logs (see trace.hpp) every main-loop iteration that kept the main
// thread busy for longer than `threshold`, as "main-busy <ms>", stamped when the iteration ended.
// The busy time is what passes between one poll of the loop and the next: everything the iteration
// dispatched. It watches GLib's default main context, the GTK back end's loop.
#include <chrono>

namespace lockwell::diagnostics {

void probe_main_loop(std::chrono::milliseconds threshold);

}  // namespace lockwell::diagnostics
