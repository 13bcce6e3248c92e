#pragma once
// The file commands with a dialog the test answers for the user, a real worker pool and a fresh
// folder per test.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <future>
#include <optional>

#include "host/files/file_commands.hpp"
#include "store/test_support.hpp"

namespace lockwell::testing {

// Answers every dialog at once with `pick`, as a user who chose that path (or cancelled).
class FakeFileDialogs : public platform::FileDialogs {
 public:
  void choose_file_to_open(const platform::OpenDialog& dialog, platform::PathChosen chosen) override {
    opened = dialog;
    chosen(pick);
  }
  void choose_path_to_save(const platform::SaveDialog& dialog, platform::PathChosen chosen) override {
    saved = dialog;
    chosen(pick);
  }

  std::optional<std::filesystem::path> pick;
  std::optional<platform::OpenDialog> opened;
  std::optional<platform::SaveDialog> saved;
};

class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest() { files::register_file_commands(commands, dialogs, pool); }

  Result<boost::json::value> run(const char* name, const boost::json::object& args) {
    const auto* command = commands.find_later(name);
    if (!command) return fail(std::string("no command ") + name);
    std::promise<Result<boost::json::value>> answer;
    (*command)(args, [&answer](Result<boost::json::value> result) { answer.set_value(std::move(result)); });
    return answer.get_future().get();
  }

  TempDir dir;
  FakeFileDialogs dialogs;
  WorkerPool pool{1};
  HostCommands commands;
};

}  // namespace lockwell::testing
