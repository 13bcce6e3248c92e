#pragma once
#include <array>

namespace lockwell::gtk {

struct EngineOption {
  const char* name;
  const char* value;
};

// Settings the host passes through its environment, to itself and to the web processes.
inline constexpr std::array<EngineOption, 6> engine_options{{
    // The page is a user interface: its start-up code runs a few hundred times each, which by the
    // JavaScript engine's defaults already earns the baseline compiler, and then the optimising
    // one. Those compilations and their garbage cost the web process about 8 MB on the locked
    // screen (5 of them the optimising compiler's) and buy nothing a person can see. Code that
    // truly loops (parsing, merging and searching a large vault) still crosses these thresholds
    // within milliseconds.
    {"JSC_thresholdForJITAfterWarmUp", "20000"},
    {"JSC_thresholdForJITSoon", "20000"},
    {"JSC_thresholdForOptimizeAfterWarmUp", "20000"},
    {"JSC_thresholdForOptimizeAfterLongWarmUp", "20000"},
    {"JSC_thresholdForOptimizeSoon", "20000"},
    // The window only ever draws with Cairo: the web view renders in software and hands over its
    // frames in shared memory. GDK's GL probe at start-up would load the GL driver for nothing
    // (about 60 ms before the window can show).
    {"GDK_GL", "disable"},
}};

// The engine opens an EGL display in the host as soon as a web context is made. With hardware
// acceleration off the host never draws with it, and without one it carries on and takes the frames
// in shared memory, the only kind a web process sends it then. Opening it loads the software GL
// driver and LLVM: about 100 ms on the way to the first paint and 20 MB. With no EGL vendor listed,
// the display fails at once. Web processes do need theirs: the list comes back before they start.
inline constexpr EngineOption no_egl_vendors{"__EGL_VENDOR_LIBRARY_FILENAMES", "/dev/null"};

// Sets the options above, before the toolkit starts and while the process still runs one thread:
// adding to the environment may move it away under a reader in another thread. A value already set
// wins, so the options can still be tried out from the command line. An EGL vendor list set by the
// user is left for everyone.
// The host's own engine only carries the page's messages and runs no script, so it gets no JIT
// at all, which saves its executable memory and stubs (about 1 MB); this too must come before it
// starts, at the first message.
void tune_engine();

// Once the web context is made and before the first web process starts: gives the EGL vendors back.
// Taking a variable out only moves the entries after it and frees nothing, so threads may run.
void restore_egl_for_web_processes();

}  // namespace lockwell::gtk
