#pragma once
#include <gtk/gtk.h>

#include "host/platform/clipboard.hpp"
#include "host/secret_bytes.hpp"

namespace lockwell::gtk {

// The CLIPBOARD selection, offered as text in the usual targets and marked with
// x-kde-passwordManagerHint = "secret", which clipboard managers read as "keep no copy".
class GtkSecretClipboard : public platform::SecretClipboard {
 public:
  GtkSecretClipboard();
  ~GtkSecretClipboard() override;
  GtkSecretClipboard(const GtkSecretClipboard&) = delete;
  GtkSecretClipboard& operator=(const GtkSecretClipboard&) = delete;

  Status set_secret(std::string_view text, Task replaced) override;
  void clear() override;

 private:
  // What one copy offers; GTK hands it back to the callbacks and gives it up in its clear callback.
  struct Offer {
    GtkSecretClipboard* owner;
    SecretBytes text;
    Task replaced;
  };

  static void provide(GtkClipboard* clipboard, GtkSelectionData* selection, guint target, gpointer offer);
  static void give_up(GtkClipboard* clipboard, gpointer offer);

  GtkClipboard* clipboard_;
  Offer* current_ = nullptr;
  // Set while this object itself replaces or clears its offer, which is no one else's copy.
  bool letting_go_ = false;
};

}  // namespace lockwell::gtk
