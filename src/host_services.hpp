#pragma once
// Everything the page's calls, loads and links reach, built after the first load has gone out:
// the web view calls in only from the main loop, which runs once this exists.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/breach/breach_service.hpp"
#include "host/bridge/close_handshake.hpp"
#include "host/bridge/dispatcher.hpp"
#include "host/bridge/event_commands.hpp"
#include "host/bridge/event_hub.hpp"
#include "host/bridge/opener_service.hpp"
#include "host/bridge/window_commands.hpp"
#include "host/clipboard/secret_copy.hpp"
#include "host/kdf/kdf_service.hpp"
#include "host/platform/gtk/gdbus_lock_signals.hpp"
#include "host/platform/gtk/gtk_clipboard.hpp"
#include "host/platform/gtk/gtk_file_dialogs.hpp"
#include "host/platform/gtk/gtk_shell.hpp"
#include "host/platform/gtk/gtk_uri_launcher.hpp"
#include "host/platform/gtk/soup_http_client.hpp"
#include "host/platform/network_tables.hpp"
#include "host/store/resource_commands.hpp"
#include "host/store/store_commands.hpp"
#include "host/store/store_registry.hpp"
#include "host/sync/shared_vault.hpp"
#include "host/sync/sync_consent.hpp"
#include "host/worker_pool.hpp"

namespace lockwell {

class HostServices {
 public:
  HostServices(gtk::GtkShell& shell, gtk::WebViewHost& web_view, const std::filesystem::path& data_dir,
               std::string run_key);
  HostServices(const HostServices&) = delete;
  HostServices& operator=(const HostServices&) = delete;

  // The web view's hooks.
  void on_message(std::string message, std::function<void(std::string)> respond);
  void on_page_load();
  void on_web_process_ended(std::string_view reason);
  void on_external_link(const std::string& uri);

  WorkerPool& pool() { return pool_; }

  // Once the loop has ended: a copied secret leaves the clipboard while the display is still open;
  // saves the page issued before the window closed still reach the disk;
  // then the workers stop, since they hold references into this object. What they left for the
  // main thread (replies and events for the closed page, which the web view drops) runs last.
  void shut_down();

 private:
  void forget_page();

  const std::string run_key_;
  WorkerPool pool_;
  sync::SharedVault shared_vault_;
  StoreRegistry stores_;
  gtk::GioUriLauncher launcher_;
  std::unique_ptr<platform::NetworkTables> network_tables_;
  HostCommands host_commands_;
  EventHub events_;
  sync::SyncConsent sync_consent_;
  CloseHandshake closing_;
  StoreCommands store_commands_;
  EventCommands event_commands_;
  WindowCommands window_commands_;
  WebviewCommands webview_commands_;
  AppCommands app_commands_;
  OpenerService opener_;
  gtk::SoupHttpClient http_;
  breach::BreachService breach_;
  kdf::KdfService kdf_;
  gtk::GtkSecretClipboard clipboard_;
  clipboard::SecretCopy secret_copy_;
  gtk::GdbusLockSignals lock_signals_;
  gtk::GtkFileDialogs file_dialogs_;
  ResourceCommands resource_commands_;
  Dispatcher dispatcher_;
};

}  // namespace lockwell
