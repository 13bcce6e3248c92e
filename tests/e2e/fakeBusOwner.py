"""A stand-in for a D-Bus service that the app listens to: owns a well-known name on a private bus,
answers logind's GetSession, and emits the signals that the test writes to its standard input.

    python3 fakeBusOwner.py ADDRESS NAME
    stdin, one per line:  OBJECT_PATH INTERFACE MEMBER true|false
It prints "ready" once the name is owned, and "emitted" after each signal.
"""
import sys
import threading

from gi.repository import Gio, GLib

SESSION_PATH = "/org/freedesktop/login1/session/_31"
MANAGER_XML = """
<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="GetSession">
      <arg type="s" name="session_id" direction="in"/>
      <arg type="o" name="object_path" direction="out"/>
    </method>
  </interface>
</node>
"""


def answer(connection, sender, path, interface, method, params, invocation):
    invocation.return_value(GLib.Variant("(o)", (SESSION_PATH,)))


def main():
    address, name = sys.argv[1], sys.argv[2]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    if name == "org.freedesktop.login1":
        node = Gio.DBusNodeInfo.new_for_xml(MANAGER_XML)
        bus.register_object("/org/freedesktop/login1", node.interfaces[0], answer, None, None)
    reply = bus.call_sync(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        GLib.Variant("(su)", (name, 4)), GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, -1, None,
    )
    if reply.unpack()[0] != 1:
        sys.exit(f"could not own {name}")

    loop = GLib.MainLoop()

    def emit(line):
        path, interface, member, value = line.split()
        bus.emit_signal(None, path, interface, member, GLib.Variant("(b)", (value == "true",)))
        bus.flush_sync(None)
        print("emitted", flush=True)
        return False

    def read_commands():
        for line in sys.stdin:
            if line.strip():
                GLib.idle_add(emit, line)
        GLib.idle_add(loop.quit)

    threading.Thread(target=read_commands, daemon=True).start()
    print("ready", flush=True)
    loop.run()


main()
