/*
 * Checks which folders default_data_dir() and runtime_dir() choose on Linux for given environment
 * variables. Each test sets the variables first, then calls the function and compares the path or
 * the exact error text. The runtime folder tests also prepare what already lies at the fallback
 * path, because there the answer depends on the file system as well as on the environment.
 */
#include "host/data_dir.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "store/test_support.hpp"

namespace {

using lockwell::testing::EnvVar;
using lockwell::testing::PrintTo;

struct DataDirCase {
  const char* name;
  const char* xdg_data_home;  // null: unset
  // May also be null, which leaves HOME unset.
  const char* home;
  const char* expected;  // null: no folder can be named
};

class DefaultDataDir : public testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDir, FollowsTheXdgRules) {
  EnvVar xdg("XDG_DATA_HOME", GetParam().xdg_data_home);
  EnvVar home("HOME", GetParam().home);

  auto dir = lockwell::default_data_dir();

  // A failure must carry this exact text; returning here keeps the checks below from reading a
  // path that does not exist.
  if (!GetParam().expected) {
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error(), "No data folder: neither XDG_DATA_HOME nor HOME names an absolute path.");
    return;
  }
  ASSERT_TRUE(dir) << dir.error();
  EXPECT_EQ(dir->string(), GetParam().expected);
}

// An empty or relative XDG_DATA_HOME counts as unset: "rel/data" with HOME at /home/u gives the
// folder under /home/u/.local/share. A relative HOME is no way out either and ends in the error,
// never in a path relative to the working directory.
INSTANTIATE_TEST_SUITE_P(Environments, DefaultDataDir,
                         testing::Values(DataDirCase{"XdgDataHome", "/data/x", "/home/u",
                                                     "/data/x/app.lockwell.desktop"},
                                         DataDirCase{"HomeWhenXdgUnset", nullptr, "/home/u",
                                                     "/home/u/.local/share/app.lockwell.desktop"},
                                         DataDirCase{"HomeWhenXdgEmpty", "", "/home/u",
                                                     "/home/u/.local/share/app.lockwell.desktop"},
                                         DataDirCase{"RelativeXdgIsIgnored", "rel/data", "/home/u",
                                                     "/home/u/.local/share/app.lockwell.desktop"},
                                         DataDirCase{"NeitherSet", nullptr, nullptr, nullptr},
                                         DataDirCase{"RelativeHome", nullptr, "home", nullptr}),
                         lockwell::testing::CaseName());

// The last two members have defaults, so a row that needs no preparation and expects success gives
// only its name and variable.
struct RuntimeDirCase {
  const char* name;
  const char* xdg_runtime_dir;  // null: unset
  // What is at the fallback folder before the start.
  std::function<void(const std::filesystem::path& fallback)> arrange = [](const std::filesystem::path&) {};
  // True when something is already at the fallback path that must not be used.
  bool refused = false;
};

class RuntimeDir : public testing::TestWithParam<RuntimeDirCase> {};

TEST_P(RuntimeDir, IsTheSessionsOrAPrivateFolderInTheTemporaryFolder) {
  lockwell::testing::TempDir temp;
  // Points the temporary folder at a fresh one, so the fallback path is known and leftovers from
  // other runs cannot decide the result.
  EnvVar tmpdir("TMPDIR", temp.path().c_str());
  EnvVar xdg("XDG_RUNTIME_DIR", GetParam().xdg_runtime_dir);
  // The name carries the effective user id, for example lockwell-1000 for user 1000, which gives
  // each user a separate folder.
  const auto fallback = temp / ("lockwell-" + std::to_string(::geteuid()));
  // Has to come before the call, since runtime_dir() is to meet the folder or link already in
  // place.
  GetParam().arrange(fallback);

  const auto dir = lockwell::runtime_dir();

  if (GetParam().refused) {
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error(), "the runtime folder " + fallback.string() + " is not this user's private folder");
    return;
  }
  ASSERT_TRUE(dir) << dir.error();
  // Only an absolute value is taken over as it stands; the null test must come first because the
  // next one dereferences the pointer. The path is compared as text and nothing is looked up on
  // disk here.
  if (GetParam().xdg_runtime_dir && *GetParam().xdg_runtime_dir == '/') {
    EXPECT_EQ(dir->string(), GetParam().xdg_runtime_dir);
    return;
  }
  EXPECT_EQ(*dir, fallback);
  // Holds both for a folder made by the call and for one that was there before.
  EXPECT_EQ(lockwell::testing::mode_of(fallback), 0700U);
}

// FallbackOpenToOthers calls chmod after mkdir because the umask would strip bits from the mode
// given to mkdir. The folder is refused rather than quietly narrowed to 0700.
INSTANTIATE_TEST_SUITE_P(Environments, RuntimeDir,
                         testing::Values(RuntimeDirCase{"XdgRuntimeDir", "/run/user/7"},
                                         RuntimeDirCase{"FallbackWhenUnset", nullptr},
                                         RuntimeDirCase{"RelativeXdgIsIgnored", "rel/run"},
                                         RuntimeDirCase{"FallbackMadeBefore", nullptr,
                                                        [](const std::filesystem::path& fallback) {
                                                          ::mkdir(fallback.c_str(), 0700);
                                                        }},
                                         RuntimeDirCase{"FallbackOpenToOthers", nullptr,
                                                        [](const std::filesystem::path& fallback) {
                                                          ::mkdir(fallback.c_str(), 0700);
                                                          ::chmod(fallback.c_str(), 0777);
                                                        },
                                                        true},
                                         RuntimeDirCase{"FallbackIsALink", nullptr,
                                                        [](const std::filesystem::path& fallback) {
                                                          // The link leads to a real folder, so a check that
                                                          // simply followed it would find a directory; the
                                                          // call must refuse all the same.
                                                          std::filesystem::create_directory(
                                                              fallback.parent_path() / "elsewhere");
                                                          // A relative target is resolved from the link's own
                                                          // folder, so this names the sibling created just
                                                          // above.
                                                          std::filesystem::create_directory_symlink(
                                                              "elsewhere", fallback);
                                                        },
                                                        true}),
                         lockwell::testing::CaseName());

}  // namespace
