/*
 * Asks for both buses at once and subscribes to the lock signals as each one answers. The session
 * bus leads straight to its subscriptions; the system bus also leads to a GetSession call, whose
 * reply gives the object path for the Lock subscription. All subscriptions end in on_signal, which
 * calls the one stored handler with the reason in its route. A failed step is reported on stderr
 * and costs only the signals that depend on it.
 */
#include "host/platform/gtk/gdbus_lock_signals.hpp"

#include <iostream>
#include <string>

namespace lockwell::gtk {

namespace {

constexpr auto login_manager = "org.freedesktop.login1";
constexpr auto login_manager_path = "/org/freedesktop/login1";
constexpr auto login_manager_interface = "org.freedesktop.login1.Manager";

// What a signal callback needs: whom to call with which reason, and whether the signal carries
// the boolean that must be true (ActiveChanged, PrepareForSleep) or nothing (Lock).
struct SignalRoute {
  // Points at the handler_ member of the GdbusLockSignals object, so a route may be used only
  // while that object lives.
  const platform::SessionLockSignals::Handler* handler;
  platform::LockReason reason;
  bool takes_flag;
};

void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
               gpointer data) {
  const auto& route = *static_cast<const SignalRoute*>(data);
  if (route.takes_flag) {
    // A signal of another shape is ignored, because g_variant_get needs the format to match the
    // value. ActiveChanged(false) passes this test but stops at the flag below, so a screen saver
    // that ends calls nobody.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean flag = FALSE;
    g_variant_get(parameters, "(b)", &flag);
    if (!flag) return;
  }
  (*route.handler)(route.reason);
}

// The error of a finished asynchronous call. A cancelled one means the object that started it is
// gone and must not be touched.
struct Finished {
  GError* error = nullptr;
  // Runs on every return path, and g_clear_error accepts an error that was never set.
  ~Finished() { g_clear_error(&error); }
  bool cancelled() const { return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }
};

void report_unavailable(const char* what, const GError* error) {
  std::cerr << "lockwell-desktop: " << what << " (" << (error ? error->message : "no answer") << ")"
            << std::endl;
}

}  // namespace

GdbusLockSignals::GdbusLockSignals() : cancellable_(g_cancellable_new()) {}

GdbusLockSignals::~GdbusLockSignals() {
  // Calls still under way finish as cancelled and leave the object alone. The subscriptions go
  // next, while the members still hold the buses that their plain pointers name.
  g_cancellable_cancel(cancellable_.get());
  for (const auto& subscription : subscriptions_)
    g_dbus_connection_signal_unsubscribe(subscription.bus, subscription.id);
}

void GdbusLockSignals::start(Handler handler) {
  // Stored before the buses are asked for, since the routes point to it.
  handler_ = std::move(handler);
  g_bus_get(G_BUS_TYPE_SESSION, cancellable_.get(), &on_session_bus, this);
  g_bus_get(G_BUS_TYPE_SYSTEM, cancellable_.get(), &on_system_bus, this);
}

// Each subscription gets a route of its own on the heap; the connection frees it through the
// function passed last, once the subscription has ended.
void GdbusLockSignals::subscribe(GDBusConnection* bus, const char* sender, const char* interface,
                                 const char* member, const char* path, platform::LockReason reason,
                                 bool takes_flag) {
  // A well-known name as the sender: the bus passes only the signals of that name's owner.
  const guint id = g_dbus_connection_signal_subscribe(
      bus, sender, interface, member, path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &on_signal,
      new SignalRoute{&handler_, reason, takes_flag},
      [](gpointer route) { delete static_cast<SignalRoute*>(route); });
  subscriptions_.push_back({bus, id});
}

void GdbusLockSignals::on_session_bus(GObject*, GAsyncResult* result, gpointer data) {
  Finished finished;
  GDBusConnection* bus = g_bus_get_finish(result, &finished.error);
  // Must come before data is used: after a cancellation it may point to a destroyed object.
  if (finished.cancelled()) return;
  auto& self = *static_cast<GdbusLockSignals*>(data);
  if (!bus)
    return report_unavailable("no session bus: the screen savers' signals are unavailable", finished.error);
  // Takes over the reference that g_bus_get_finish returned, so the bus stays alive for its
  // subscriptions.
  self.session_bus_.reset(bus);
  // Each saver's name serves as both sender and interface; the null path accepts the signal from
  // any object.
  for (const char* saver : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"})
    self.subscribe(bus, saver, saver, "ActiveChanged", nullptr, platform::LockReason::screensaver, true);
}

void GdbusLockSignals::on_system_bus(GObject*, GAsyncResult* result, gpointer data) {
  Finished finished;
  GDBusConnection* bus = g_bus_get_finish(result, &finished.error);
  if (finished.cancelled()) return;
  auto& self = *static_cast<GdbusLockSignals*>(data);
  if (!bus)
    return report_unavailable(
        "no system bus: the signals before sleep and to lock the session are unavailable", finished.error);
  self.system_bus_.reset(bus);
  // logind sends true before sleep and false after waking, so on_signal passes on only the first.
  self.subscribe(bus, login_manager, login_manager_interface, "PrepareForSleep", login_manager_path,
                 platform::LockReason::sleep, true);
  // "auto" lets logind find the caller's session, and -1 means the default timeout. The shared
  // cancellable covers this call too.
  g_dbus_connection_call(bus, login_manager, login_manager_path, login_manager_interface, "GetSession",
                         g_variant_new("(s)", "auto"), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1,
                         self.cancellable_.get(), &on_session_path, data);
}

void GdbusLockSignals::on_session_path(GObject* source, GAsyncResult* result, gpointer data) {
  Finished finished;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &finished.error);
  if (finished.cancelled()) return;
  auto& self = *static_cast<GdbusLockSignals*>(data);
  if (!reply)
    return report_unavailable(
        "the login manager named no session: the signal to lock the session is unavailable", finished.error);
  const gchar* path = nullptr;
  // "&o" borrows the text from the reply, so the reply is released only after subscribe has used
  // the path.
  g_variant_get(reply, "(&o)", &path);
  // Lock carries no parameters, hence false: on_signal then calls the handler without looking for
  // a flag.
  self.subscribe(self.system_bus_.get(), login_manager, "org.freedesktop.login1.Session", "Lock", path,
                 platform::LockReason::session, false);
  g_variant_unref(reply);
}

}  // namespace lockwell::gtk
