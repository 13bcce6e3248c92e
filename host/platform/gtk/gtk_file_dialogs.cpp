/*
 * Asks the user for a file to open or a path to save with GTK's file chooser, and passes the
 * result to a callback instead of blocking. Both entry points build a modal dialog, add their
 * filters or suggested name, and hand it to `show`, which ties a heap copy of the callback to the
 * dialog's response. `on_response` then takes the callback back, destroys the dialog and calls it,
 * with an empty path when the user cancelled.
 */
#include "host/platform/gtk/gtk_file_dialogs.hpp"

#include <cctype>
#include <utility>

#include "host/platform/gtk/gobject_ptr.hpp"

namespace lockwell::gtk {

namespace {

GtkWidget* make_chooser(GtkWindow* parent, const std::string& title, GtkFileChooserAction action,
                        const char* accept_label) {
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new(title.c_str(), parent, action, "_Cancel", GTK_RESPONSE_CANCEL, accept_label,
                                  GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  // A dialog left open as the window closes goes with it, and its callback never runs.
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  // `on_response` asks for a file name, which a file without a local path does not have.
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
  return dialog;
}

// GTK 3 matches patterns by case; "report.CSV" is as much an export as "report.csv".
std::string any_case(const std::string& pattern) {
  // "*.csv" becomes "*.[cC][sS][vV]": letters turn into a two-way set, while "*", "." and digits
  // pass through.
  std::string matched;
  for (const char c : pattern) {
    // The ctype functions are undefined for negative values, which a plain char holding a UTF-8
    // byte can be.
    const auto letter = static_cast<unsigned char>(c);
    if (std::isalpha(letter) == 0) {
      matched += c;
      continue;
    }
    matched += '[';
    matched += static_cast<char>(std::tolower(letter));
    matched += static_cast<char>(std::toupper(letter));
    matched += ']';
  }
  return matched;
}

void on_response(GtkDialog* dialog, gint response, gpointer data) {
  // Taken out before the dialog goes: destroying it frees `data`.
  auto chosen = std::move(*static_cast<platform::PathChosen*>(data));
  std::optional<std::filesystem::path> path;
  // Cancel, Escape and closing the dialog give other responses and leave `path` empty.
  if (response == GTK_RESPONSE_ACCEPT) {
    const GCharPtr name(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    if (name) path.emplace(name.get());
  }
  // The modal dialog goes first, so the callback runs with the parent usable again.
  gtk_widget_destroy(GTK_WIDGET(dialog));
  chosen(std::move(path));
}

void show(GtkWidget* dialog, platform::PathChosen chosen) {
  // The connection owns the callback's copy and frees it with the handler, even if no response
  // ever came.
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(on_response), new platform::PathChosen(std::move(chosen)),
      +[](gpointer data, GClosure*) { delete static_cast<platform::PathChosen*>(data); }, GConnectFlags{});
  gtk_widget_show(dialog);
}

}  // namespace

void GtkFileDialogs::choose_file_to_open(const platform::OpenDialog& dialog, platform::PathChosen chosen) {
  GtkWidget* chooser = make_chooser(parent_, dialog.title, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
  for (const auto& filter : dialog.filters) {
    GtkFileFilter* added = gtk_file_filter_new();
    gtk_file_filter_set_name(added, filter.name.c_str());
    for (const auto& pattern : filter.patterns) gtk_file_filter_add_pattern(added, any_case(pattern).c_str());
    // The chooser takes the floating reference.
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), added);
  }
  show(chooser, std::move(chosen));
}

void GtkFileDialogs::choose_path_to_save(const platform::SaveDialog& dialog, platform::PathChosen chosen) {
  GtkWidget* chooser = make_chooser(parent_, dialog.title, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
  // With this set, an existing file is accepted here after the user has agreed to replace it.
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), dialog.suggested_name.c_str());
  show(chooser, std::move(chosen));
}

}  // namespace lockwell::gtk
