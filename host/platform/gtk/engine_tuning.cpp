/*
 * Applies the start-up settings and remembers whether the EGL vendors were hidden here, so that
 * only this change is undone later.
 */
#include "host/platform/gtk/engine_tuning.hpp"

#include <glib.h>
#include <jsc/jsc.h>

namespace lockwell::gtk {

namespace {

bool egl_vendors_hidden = false;

}  // namespace

void tune_engine() {
  jsc_options_set_boolean(JSC_OPTIONS_USE_JIT, FALSE);
  for (const auto& option : engine_options) g_setenv(option.name, option.value, FALSE);
  if (!g_getenv(no_egl_vendors.name))
    egl_vendors_hidden = g_setenv(no_egl_vendors.name, no_egl_vendors.value, TRUE);
}

void restore_egl_for_web_processes() {
  if (!egl_vendors_hidden) return;
  g_unsetenv(no_egl_vendors.name);
  // A second call then does nothing.
  egl_vendors_hidden = false;
}

}  // namespace lockwell::gtk
