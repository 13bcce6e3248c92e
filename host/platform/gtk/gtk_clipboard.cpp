#include "host/platform/gtk/gtk_clipboard.hpp"

#include <array>

namespace lockwell::gtk {

namespace {

enum Target : guint { text_target, secret_hint_target };

constexpr std::string_view secret_hint = "secret";

// GtkTargetEntry takes non-const names; GTK only reads them.
std::array<GtkTargetEntry, 6> targets() {
  return {{
      {const_cast<gchar*>("UTF8_STRING"), 0, text_target},
      {const_cast<gchar*>("text/plain;charset=utf-8"), 0, text_target},
      {const_cast<gchar*>("text/plain"), 0, text_target},
      {const_cast<gchar*>("STRING"), 0, text_target},
      {const_cast<gchar*>("TEXT"), 0, text_target},
      {const_cast<gchar*>("x-kde-passwordManagerHint"), 0, secret_hint_target},
  }};
}

}  // namespace

GtkSecretClipboard::GtkSecretClipboard() : clipboard_(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)) {}

GtkSecretClipboard::~GtkSecretClipboard() { clear(); }

Status GtkSecretClipboard::set_secret(std::string_view text, Task replaced) {
  auto* offer = new Offer{this, SecretBytes(text), std::move(replaced)};
  auto entries = targets();
  letting_go_ = true;
  const bool set = gtk_clipboard_set_with_data(clipboard_, entries.data(), entries.size(), &provide, &give_up,
                                               offer) != FALSE;
  letting_go_ = false;
  if (!set) {
    delete offer;
    return fail("The clipboard could not be set");
  }
  current_ = offer;
  return ok_status();
}

void GtkSecretClipboard::clear() {
  if (!current_) return;
  letting_go_ = true;
  gtk_clipboard_clear(clipboard_);
  letting_go_ = false;
  // Sent now: this may run as the process ends, when no loop iteration would send it.
  gdk_display_flush(gdk_display_get_default());
}

void GtkSecretClipboard::provide(GtkClipboard*, GtkSelectionData* selection, guint target, gpointer data) {
  const auto& offer = *static_cast<Offer*>(data);
  if (target == secret_hint_target) {
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                           reinterpret_cast<const guchar*>(secret_hint.data()),
                           static_cast<gint>(secret_hint.size()));
    return;
  }
  const auto text = offer.text.text();
  gtk_selection_data_set_text(selection, text.data(), static_cast<gint>(text.size()));
}

// GTK calls this once per offer: when this object replaces or clears it, or when another program
// (or this one, elsewhere) takes the selection. The offer's text is wiped as it is deleted.
void GtkSecretClipboard::give_up(GtkClipboard*, gpointer data) {
  auto* offer = static_cast<Offer*>(data);
  auto& owner = *offer->owner;
  const bool taken_by_another = offer == owner.current_ && !owner.letting_go_;
  if (offer == owner.current_) owner.current_ = nullptr;
  if (taken_by_another && offer->replaced) offer->replaced();
  delete offer;
}

}  // namespace lockwell::gtk
