#pragma once
#include <gio/gio.h>

#include <vector>

#include "host/platform/gtk/gobject_ptr.hpp"
#include "host/platform/session_lock_signals.hpp"

namespace lockwell::gtk {

// Over D-Bus: the screen savers' ActiveChanged(true) on the session bus; logind's
// PrepareForSleep(true) and this session's Lock on the system bus. Both buses are reached
// asynchronously, so a slow or missing bus never holds up start-up.
class GdbusLockSignals : public platform::SessionLockSignals {
 public:
  GdbusLockSignals();
  ~GdbusLockSignals() override;
  GdbusLockSignals(const GdbusLockSignals&) = delete;
  GdbusLockSignals& operator=(const GdbusLockSignals&) = delete;

  void start(Handler handler) override;

 private:
  struct Subscription {
    GDBusConnection* bus;
    guint id;
  };

  static void on_session_bus(GObject* source, GAsyncResult* result, gpointer self);
  static void on_system_bus(GObject* source, GAsyncResult* result, gpointer self);
  static void on_session_path(GObject* source, GAsyncResult* result, gpointer self);

  void subscribe(GDBusConnection* bus, const char* sender, const char* interface, const char* member,
                 const char* path, platform::LockReason reason, bool takes_flag);

  Handler handler_;
  // Cancelled on destruction: a bus or a reply that arrives later must not reach this object.
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GDBusConnection> session_bus_;
  GObjectPtr<GDBusConnection> system_bus_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace lockwell::gtk
