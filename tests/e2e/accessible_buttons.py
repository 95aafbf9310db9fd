#!/usr/bin/python3
"""Prints the names of the push buttons that a program shows, one a line, as assistive technology
reads them over the accessibility bus (AT-SPI). Usage: accessible_buttons.py APP-NAME"""
import sys

import dbus

ROLE_PUSH_BUTTON = 43
ROLE_TABLE = 55
ACCESSIBLE = "org.a11y.atspi.Accessible"


def main():
    wanted = sys.argv[1]
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(address)

    def node(name, path):
        return bus.get_object(name, path, introspect=False)

    def prop(obj, key):
        return obj.Get(ACCESSIBLE, key, dbus_interface="org.freedesktop.DBus.Properties")

    def walk(name, path, depth):
        obj = node(name, path)
        role = obj.GetRole(dbus_interface=ACCESSIBLE)
        if role == ROLE_PUSH_BUTTON:
            print(prop(obj, "Name"))
        if role == ROLE_TABLE or depth > 12:
            return
        for child_name, child_path in obj.GetChildren(dbus_interface=ACCESSIBLE):
            walk(child_name, child_path, depth + 1)

    root = node("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    for app_name, app_path in root.GetChildren(dbus_interface=ACCESSIBLE):
        if prop(node(app_name, app_path), "Name") == wanted:
            walk(app_name, app_path, 0)


if __name__ == "__main__":
    main()
