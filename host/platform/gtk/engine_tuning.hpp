#pragma once
#include <array>

namespace lockwell::gtk {

struct EngineOption {
  const char* name;
  const char* value;
};

// The page is a user interface: its start-up code runs a few hundred times each, which by the
// JavaScript engine's defaults already earns the optimising compiler. Those compilations and their
// garbage cost the web process about 5 MB on the locked screen and buy nothing a person can see.
// Code that truly loops (decrypting, parsing and merging a large vault) still crosses these
// thresholds within milliseconds.
inline constexpr std::array<EngineOption, 3> engine_options{{
    {"JSC_thresholdForOptimizeAfterWarmUp", "20000"},
    {"JSC_thresholdForOptimizeAfterLongWarmUp", "20000"},
    {"JSC_thresholdForOptimizeSoon", "20000"},
}};

// The engine reads its options from the environment of the process it runs in, and web processes
// inherit the host's: this must run before the first one starts. A value already set wins, so the
// options can still be tried out from the command line.
// The host's own engine only carries the page's messages and runs no script, so it gets no JIT
// at all, which saves its executable memory and stubs (about 1 MB); this too must come before it
// starts, at the first message.
void tune_engine();

}  // namespace lockwell::gtk
