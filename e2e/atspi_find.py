#!/usr/bin/python3
"""Finds an accessible of the running program the way a screen reader sees it and prints
its place on screen as "X Y W H". Exit status 1 when nothing matches.

  atspi_find.py widget ROLE NAME   a showing widget of the program's windows
  atspi_find.py menu-item NAME     an item of the menu that is open now
  atspi_find.py names ROLE         the names of the showing widgets with that role, a line each

Open pop-up menus are not children of the application in the accessibility tree: they are
reached through the focus event of their active item. So menu-item presses Down once (the
menu holds the keyboard), takes the menu from the item that gets the focus and looks up the
named item among its siblings.

Run with /usr/bin/python3: pyatspi comes from Debian's python3-pyatspi."""

import subprocess
import sys

import pyatspi
from gi.repository import GLib

APP = "vantrel"
MENU_ITEM_ROLES = ("menu item", "check menu item", "radio menu item")


def walk(node, depth=0):
    """Every accessible below node, with its depth, node first."""
    if node is None or depth > 30:
        return
    yield node, depth
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        return None
    return f"{box.x} {box.y} {box.width} {box.height}"


def showing_widgets(role):
    """(node, name) of the program's showing widgets with the role."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None or app.name != APP:
            continue
        for node, _ in walk(app):
            try:
                if node.getRoleName() == role and node.getState().contains(pyatspi.STATE_SHOWING):
                    yield node, node.name
            except Exception:
                continue


def find_widget(role, name):
    for node, node_name in showing_widgets(role):
        if node_name != name:
            continue
        try:
            place = extents(node)
        except Exception:
            continue
        if place:
            return place
    return None


def widget_names(role):
    names = [name for _, name in showing_widgets(role)]
    return "\n".join(names) if names else None


def find_menu_item(name, seconds=4.0):
    focused = []

    def on_focus(event):
        try:
            if event.source.getRoleName() in MENU_ITEM_ROLES and event.source.parent is not None:
                focused.append(event.source)
                pyatspi.Registry.stop()
        except Exception:
            pass

    def press_down():
        subprocess.call(["xdotool", "key", "Down"])
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(200, press_down)
    GLib.timeout_add(int(seconds * 1000), give_up)
    pyatspi.Registry.start()
    if not focused:
        return None
    menu = focused[0].parent
    for index in range(menu.childCount):
        item = menu.getChildAtIndex(index)
        try:
            if item.name == name and item.getRoleName() in MENU_ITEM_ROLES:
                return extents(item)
        except Exception:
            continue
    return None


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "widget":
        place = find_widget(arguments[1], arguments[2])
    elif len(arguments) == 2 and arguments[0] == "menu-item":
        place = find_menu_item(arguments[1])
    elif len(arguments) == 2 and arguments[0] == "names":
        place = widget_names(arguments[1])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    if not place:
        return 1
    print(place)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
