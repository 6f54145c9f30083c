#!/usr/bin/python3
"""Takes the program's bus name on the session bus and answers ShowSetup, showing nothing:
another program that squats on the name. Prints "ready" once it holds the name; runs until
it is ended.

Run with /usr/bin/python3: Gio comes from Debian's python3-gi."""

import sys

from gi.repository import Gio, GLib

NAME = "io.github.vantrel.Vantrel"
PATH = "/io/github/vantrel/Vantrel"
INTERFACE = Gio.DBusNodeInfo.new_for_xml(
    f'<node><interface name="{NAME}"><method name="ShowSetup"/></interface></node>'
).interfaces[0]


def answer(connection, sender, path, interface, method, parameters, invocation):
    invocation.return_value(None)


def acquired(connection, name):
    print("ready", flush=True)


def lost(connection, name):
    print("could not take the name", file=sys.stderr, flush=True)
    sys.exit(1)


def registered(connection, name):
    connection.register_object(PATH, INTERFACE, answer, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.DO_NOT_QUEUE, registered, acquired, lost)
GLib.MainLoop().run()
