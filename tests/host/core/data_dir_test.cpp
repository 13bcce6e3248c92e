/*
 * Checks how default_data_dir() picks a folder from XDG_DATA_HOME and HOME, with a local guard
 * that changes the environment and puts it back afterwards. Each case sets both variables, makes
 * the call, and compares either the path or the exact error text.
 */
#include "host/data_dir.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "store/test_support.hpp"

namespace {

using lockwell::testing::PrintTo;

struct DataDirCase {
  const char* name;
  const char* xdg_data_home;  // null: unset
  const char* home;
  const char* expected;  // null: no folder can be named
};

// Sets or unsets one variable for the test's lifetime.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because the setenv or unsetenv below may invalidate the
    // pointer getenv returned.
    if (const char* old = ::getenv(name)) saved_ = old;
    // Null removes the variable, while "" sets it to an empty value; the cases need both.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvVar() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }
  // A copy would restore the variable a second time, possibly after a later change.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard, as a literal does.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor removes it again.
  std::optional<std::string> saved_;
};

class DefaultDataDir : public testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDir, FollowsTheXdgRules) {
  EnvVar xdg("XDG_DATA_HOME", GetParam().xdg_data_home);
  EnvVar home("HOME", GetParam().home);

  auto dir = lockwell::default_data_dir();

  if (!GetParam().expected) {
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error(), "No data folder: neither XDG_DATA_HOME nor HOME names an absolute path.");
    return;
  }
  ASSERT_TRUE(dir) << dir.error();
  EXPECT_EQ(dir->string(), GetParam().expected);
}

// Unset, empty and relative XDG_DATA_HOME all lead to the folder under HOME; without an absolute
// HOME there is no answer.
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

}  // namespace
