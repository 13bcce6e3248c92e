#pragma once
// Test builds and benchmarks only: logs (see trace.hpp) every main-loop iteration that kept the main
// thread busy for longer than `threshold`, as "main-busy <ms>", stamped when the iteration ended.
// The busy time is what passes between one poll of the loop and the next: everything the iteration
// dispatched.
#include <chrono>

namespace lockwell::gtk {

void probe_main_loop(std::chrono::milliseconds threshold);

// With --trace=FILE among the arguments: starts the trace in FILE, probes the main loop and marks
// "start". Programs that take no such option never call it.
void trace_from_command_line(int argc, char** argv);

}  // namespace lockwell::gtk
