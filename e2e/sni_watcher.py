#!/usr/bin/python3
"""A small stand-in for a status-notifier watcher and host (the part of KDE Plasma or of
GNOME's AppIndicator extension that shows StatusNotifierItems), on the session bus.

It owns org.kde.StatusNotifierWatcher, takes the items' registrations, and, as a host does,
reads each registered item's properties. It writes one line per event on standard output:

  registered SERVICE PATH
  ignored SERVICE
  host
  item SERVICE Id=... Title=... Status=... ItemIsMenu=... Menu=... IconPixmap=WxH,WxH ToolTip=...
  gone SERVICE

With --answer=silent it never answers a registration (a watcher that hangs); with
--answer=no-host it takes items but says that no host shows them, until SIGUSR1 brings a
host; with --answer=garbage its IsStatusNotifierHostRegistered is no boolean.

Ends on SIGTERM or SIGINT. Run with /usr/bin/python3: Gio comes from Debian's python3-gi."""

import argparse
import signal
import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
XML = """<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

items = {}   # service -> (path, watch id)
answer = "normal"
host_registered = True
unanswered = []   # the registrations a silent watcher keeps waiting


def say(*words):
    print(*words, flush=True)


def summary(properties):
    pixmaps = ",".join(f"{w}x{h}" for w, h, data in properties.get("IconPixmap", [])
                       if len(data) == w * h * 4)
    tooltip = properties.get("ToolTip", ("", [], "", ""))
    return (f"Id={properties.get('Id', '')} Title={properties.get('Title', '')} "
            f"Status={properties.get('Status', '')} ItemIsMenu={properties.get('ItemIsMenu', '')} "
            f"Menu={properties.get('Menu', '')} IconPixmap={pixmaps} ToolTip={tooltip[2]}")


def read_item(connection, service, path):
    def done(source, result):
        try:
            reply = source.call_finish(result)
        except GLib.Error as error:
            say("unreadable", service, error.message)
            return
        say("item", service, summary(reply.unpack()[0]))

    connection.call(service, path, "org.freedesktop.DBus.Properties", "GetAll",
                    GLib.Variant("(s)", (ITEM_INTERFACE,)), GLib.VariantType("(a{sv})"),
                    Gio.DBusCallFlags.NONE, 5000, None, done)


def on_method(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem" and answer == "silent":
        unanswered.append(invocation)
        say("ignored", parameters.unpack()[0])
    elif method == "RegisterStatusNotifierItem":
        (service,) = parameters.unpack()
        item_path = "/StatusNotifierItem"
        if service.startswith("/"):
            item_path, service = service, sender
        if service not in items:
            def vanished(_connection, name):
                Gio.bus_unwatch_name(items.pop(name)[1])
                connection.emit_signal(None, "/StatusNotifierWatcher", WATCHER,
                                       "StatusNotifierItemUnregistered", GLib.Variant("(s)", (name,)))
                say("gone", name)

            watch = Gio.bus_watch_name_on_connection(connection, service, Gio.BusNameWatcherFlags.NONE,
                                                     None, vanished)
            items[service] = (item_path, watch)
        invocation.return_value(None)
        say("registered", service, item_path)
        connection.emit_signal(None, "/StatusNotifierWatcher", WATCHER, "StatusNotifierItemRegistered",
                               GLib.Variant("(s)", (service,)))
        read_item(connection, service, item_path)
    elif method == "RegisterStatusNotifierHost":
        invocation.return_value(None)
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)


def on_property(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", sorted(items))
    if name == "IsStatusNotifierHostRegistered":
        if answer == "garbage":
            return GLib.Variant("s", "yes")
        return GLib.Variant("b", host_registered)
    if name == "ProtocolVersion":
        return GLib.Variant("i", 0)
    return None


def main():
    global answer, host_registered
    parser = argparse.ArgumentParser()
    parser.add_argument("--answer", choices=("normal", "silent", "no-host", "garbage"), default="normal")
    answer = parser.parse_args().answer
    host_registered = answer != "no-host"
    loop = GLib.MainLoop()
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    bus = []

    def host_comes():
        global host_registered
        host_registered = True
        if bus:
            bus[0].emit_signal(None, "/StatusNotifierWatcher", WATCHER, "StatusNotifierHostRegistered", None)
        say("host")
        return GLib.SOURCE_CONTINUE

    def acquired(connection, _name):
        bus.append(connection)
        connection.register_object("/StatusNotifierWatcher", info, on_method, on_property, None)

    def owned(_connection, name):
        say("watching", name)

    def lost(_connection, name):
        say("lost", name)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, WATCHER, Gio.BusNameOwnerFlags.NONE, acquired, owned, lost)
    for number in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, number, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, host_comes)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
