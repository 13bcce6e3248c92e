#pragma once
#include <gtk/gtk.h>

#include "host/platform/file_dialogs.hpp"

namespace lockwell::gtk {

// GTK's own file chooser rather than the portal's: it runs in this process, so it works without
// a portal service and can be driven from the keyboard under Xvfb (Ctrl+L, a path, Enter).
class GtkFileDialogs : public platform::FileDialogs {
 public:
  explicit GtkFileDialogs(GtkWindow* parent) : parent_(parent) {}

  void choose_file_to_open(const platform::OpenDialog& dialog, platform::PathChosen chosen) override;
  void choose_path_to_save(const platform::SaveDialog& dialog, platform::PathChosen chosen) override;

 private:
  GtkWindow* parent_;
};

}  // namespace lockwell::gtk
