#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the names of the controls of one role that a program shows, one a line, as assistive
technology reads them over the accessibility bus (AT-SPI): the text of a label, the caption of a
button. Usage: accessible_names.py APP-NAME ROLE [WINDOW-TITLE]
ROLE is an AT-SPI role name such as "push button" or "label"; with WINDOW-TITLE only the controls of
the program's window of that title are read."""
import sys

import dbus

ROLE_TABLE = 55
ACCESSIBLE = "org.a11y.atspi.Accessible"


def main():
    wanted, role_name = sys.argv[1], sys.argv[2]
    window = sys.argv[3] if len(sys.argv) > 3 else ""
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(address)

    def node(name, path):
        return bus.get_object(name, path, introspect=False)

    def prop(obj, key):
        return obj.Get(ACCESSIBLE, key, dbus_interface="org.freedesktop.DBus.Properties")

    def walk(name, path, depth):
        obj = node(name, path)
        if obj.GetRoleName(dbus_interface=ACCESSIBLE) == role_name:
            print(prop(obj, "Name"))
        if obj.GetRole(dbus_interface=ACCESSIBLE) == ROLE_TABLE or depth > 12:
            return
        for child_name, child_path in obj.GetChildren(dbus_interface=ACCESSIBLE):
            walk(child_name, child_path, depth + 1)

    root = node("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    for app_name, app_path in root.GetChildren(dbus_interface=ACCESSIBLE):
        app = node(app_name, app_path)
        if prop(app, "Name") != wanted:
            continue
        for top_name, top_path in app.GetChildren(dbus_interface=ACCESSIBLE):
            if not window or prop(node(top_name, top_path), "Name") == window:
                walk(top_name, top_path, 1)


if __name__ == "__main__":
    main()
