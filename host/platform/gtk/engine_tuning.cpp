#include "host/platform/gtk/engine_tuning.hpp"

#include <glib.h>
#include <jsc/jsc.h>

namespace lockwell::gtk {

void tune_engine() {
  jsc_options_set_boolean(JSC_OPTIONS_USE_JIT, FALSE);
  for (const auto& option : engine_options) g_setenv(option.name, option.value, FALSE);
}

}  // namespace lockwell::gtk
