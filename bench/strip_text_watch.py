#!/usr/bin/python3
"""Watches the text of the program's readout strip the way a screen reader hears it: the
accessible name of the label in the strip's window. Prints "CLOCK<TAB>TEXT" once at the
start and again at every change, CLOCK being CLOCK_MONOTONIC in nanoseconds at the moment
the change reached this process.

  strip_text_watch.py X Y W H   the strip's window is the accessible window with exactly
                                this place on the screen (from the X server)

Exit status 1 when no such window with a label is found within ten seconds.
Run with /usr/bin/python3: pyatspi comes from Debian's python3-pyatspi."""

import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from atspi_find import walk  # noqa: E402

APP = "vantrel"


def place_of(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def strip_label(place):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None or app.name != APP:
            continue
        for window_index in range(app.childCount):
            window = app.getChildAtIndex(window_index)
            try:
                if window is None or place_of(window) != place:
                    continue
            except Exception:
                continue
            for node, depth in walk(window):
                try:
                    if depth > 0 and node.getRoleName() == "label":
                        return node
                except Exception:
                    continue
    return None


def main(arguments):
    if len(arguments) != 4 or not all(word.lstrip("-").isdigit() for word in arguments):
        print(__doc__, file=sys.stderr)
        return 2
    place = tuple(int(word) for word in arguments)
    label = None
    deadline = time.monotonic() + 10
    while label is None and time.monotonic() < deadline:
        label = strip_label(place)
        if label is None:
            time.sleep(0.2)
    if label is None:
        print("strip_text_watch: no strip label at %s %s %s %s" % place, file=sys.stderr)
        return 1

    last = [label.name]
    print("%d\t%s" % (time.monotonic_ns(), last[0]), flush=True)

    def on_change(event):
        seen = time.monotonic_ns()
        try:
            if event.source != label:
                return
            text = event.any_data if isinstance(event.any_data, str) else label.name
        except Exception:
            return
        if text != last[0]:
            last[0] = text
            print("%d\t%s" % (seen, text), flush=True)

    pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-name")
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
