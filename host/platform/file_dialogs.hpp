#pragma once
// The system's dialogs for choosing a file to open or a place to save one. A path the page works
// with comes only from here, chosen by the user in that moment. Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lockwell::platform {

struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;  // shell globs on the file name, as "*.csv"
};

struct OpenDialog {
  std::string title;
  std::vector<FileFilter> filters;  // the first is selected
};

struct SaveDialog {
  std::string title;
  std::string suggested_name;
};

// The chosen path, or nothing when the user cancelled.
using PathChosen = std::function<void(std::optional<std::filesystem::path>)>;

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Each shows its dialog, modal to the main window, and returns at once; `chosen` runs later on
  // the main thread, unless the window goes first.
  virtual void choose_file_to_open(const OpenDialog& dialog, PathChosen chosen) = 0;
  // Asks before an existing file is chosen, so the path it gives may be replaced.
  virtual void choose_path_to_save(const SaveDialog& dialog, PathChosen chosen) = 0;
};

}  // namespace lockwell::platform
