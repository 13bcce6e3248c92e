#include "host/platform/gtk/engine_tuning.hpp"

#include <gtest/gtest.h>

#include <glib.h>
#include <jsc/jsc.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "host/platform/gtk/gtk_uri_launcher.hpp"
#include "store/test_support.hpp"

namespace {

using lockwell::gtk::engine_options;
using lockwell::gtk::GioUriLauncher;
using lockwell::gtk::no_egl_vendors;
using lockwell::gtk::restore_egl_for_web_processes;
using lockwell::gtk::tune_engine;
using lockwell::testing::read_bytes;
using lockwell::testing::TempDir;
using lockwell::testing::write_bytes;

// A desktop entry that handles one made-up scheme by writing its environment to a file, made the
// default for it in a private XDG tree: what a browser launched for a link would be started with.
class LaunchedEnvironment {
 public:
  LaunchedEnvironment() {
    const auto apps = dir_ / "data" / "applications";
    std::filesystem::create_directories(apps);
    std::filesystem::create_directories(dir_ / "config");
    write_bytes(dir_ / "probe.sh", "#!/bin/sh\nenv > '" + (dir_ / "env.tmp").string() + "' && mv '" +
                                       (dir_ / "env.tmp").string() + "' '" + output().string() + "'\n");
    std::filesystem::permissions(dir_ / "probe.sh", std::filesystem::perms::owner_all);
    write_bytes(apps / "lockwell-env-probe.desktop",
                "[Desktop Entry]\nType=Application\nName=probe\nExec=" + (dir_ / "probe.sh").string() +
                    " %u\nMimeType=x-scheme-handler/lockwell-env-probe;\n");
    write_bytes(dir_ / "config" / "mimeapps.list",
                "[Default Applications]\nx-scheme-handler/lockwell-env-probe=lockwell-env-probe.desktop\n");
    g_setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), TRUE);
  }

  std::filesystem::path output() const { return dir_ / "env.txt"; }

  // The environment the handler saw, once it has written it.
  std::string await() const {
    for (int i = 0; i < 500 && !std::filesystem::exists(output()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return read_bytes(output());
  }

 private:
  TempDir dir_;
};

TEST(EngineTuning, ReachesTheEnginesButNotProgramsLaunchedForLinks) {
  LaunchedEnvironment probe;
  g_unsetenv(engine_options[0].name);
  g_setenv(engine_options[1].name, "7", TRUE);
  g_setenv("LOCKWELL_ENV_PROBE", "kept", TRUE);
  tune_engine();
  restore_egl_for_web_processes();

  EXPECT_STREQ(g_getenv(engine_options[0].name), engine_options[0].value);
  // A value set by whoever started the program wins.
  EXPECT_STREQ(g_getenv(engine_options[1].name), "7");
  gboolean host_jit = TRUE;
  EXPECT_TRUE(jsc_options_get_boolean(JSC_OPTIONS_USE_JIT, &host_jit));
  EXPECT_FALSE(host_jit) << "the host's own engine";

  ASSERT_TRUE(GioUriLauncher().launch("lockwell-env-probe:page").ok());
  const auto seen = probe.await();
  EXPECT_NE(seen.find("LOCKWELL_ENV_PROBE=kept\n"), std::string::npos) << "the handler never ran";
  for (const auto& option : engine_options)
    EXPECT_EQ(seen.find(std::string(option.name) + "="), std::string::npos) << option.name;
  EXPECT_EQ(seen.find(std::string(no_egl_vendors.name) + "="), std::string::npos);
}

// Only the host goes without a GL driver, and only while its web context is made: a web process
// started with the empty vendor list cannot paint at all.
TEST(EngineTuning, HidesTheEglVendorsFromTheHostAlone) {
  const struct {
    const char* set_by_user;
    const char* while_the_context_is_made;
    const char* for_the_web_processes;
  } cases[] = {
      {nullptr, no_egl_vendors.value, nullptr},
      {"/opt/vendor.json", "/opt/vendor.json", "/opt/vendor.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set_by_user ? c.set_by_user : "unset");
    if (c.set_by_user)
      g_setenv(no_egl_vendors.name, c.set_by_user, TRUE);
    else
      g_unsetenv(no_egl_vendors.name);
    tune_engine();
    EXPECT_STREQ(g_getenv(no_egl_vendors.name), c.while_the_context_is_made);
    restore_egl_for_web_processes();
    EXPECT_STREQ(g_getenv(no_egl_vendors.name), c.for_the_web_processes);
  }
  g_unsetenv(no_egl_vendors.name);
}

}  // namespace
