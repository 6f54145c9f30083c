#!/usr/bin/python3
"""Prints what a screen reader learns about the running program: every accessible of its
windows, one per line, as tab-separated fields

  WINDOW  DEPTH  ROLE  NAME  LABEL  DESCRIPTION  TEXT  STATES  X Y W H

WINDOW is the name of the top-level window (frame) the accessible belongs to, DEPTH its
depth below that window (0 for the window itself), LABEL the names of the accessibles it
is labelled by (how a screen reader names a list whose own name is its current entry), TEXT the content of its text interface
(the words a screen reader speaks for a label), STATES "showing", "focusable" and "focused"
as they apply, comma-separated, and X Y W H its place on the screen. Tabs and line breaks
inside names and texts are written as \\t and \\n.

  atspi_tree.py [WINDOW-PREFIX]   only the windows whose name starts with the prefix

Exit status 1 when the program is not in the accessibility tree.

Run with /usr/bin/python3: pyatspi comes from Debian's python3-pyatspi."""

import sys

import pyatspi

from atspi_find import walk

APP = "vantrel"
STATES = (("showing", pyatspi.STATE_SHOWING), ("focusable", pyatspi.STATE_FOCUSABLE),
          ("focused", pyatspi.STATE_FOCUSED))


def clean(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return ""
    except Exception:
        return ""
    return text.getText(0, text.characterCount)


def place_of(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except Exception:
        return "0 0 0 0"
    return f"{box.x} {box.y} {box.width} {box.height}"


def label_of(node):
    names = []
    try:
        relations = node.getRelationSet()
    except Exception:
        return ""
    for relation in relations:
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for index in range(relation.getNTargets()):
            target = relation.getTarget(index)
            if target is not None and target.name:
                names.append(target.name)
    return " | ".join(names)


def states_of(node):
    try:
        states = node.getState()
    except Exception:
        return ""
    return ",".join(word for word, state in STATES if states.contains(state))


def main(arguments):
    prefix = arguments[0] if arguments else ""
    desktop = pyatspi.Registry.getDesktop(0)
    found = False
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None or app.name != APP:
            continue
        found = True
        for window_index in range(app.childCount):
            window = app.getChildAtIndex(window_index)
            if window is None or not (window.name or "").startswith(prefix):
                continue
            for node, depth in walk(window):
                try:
                    fields = (window.name, str(depth), node.getRoleName(), node.name, label_of(node),
                              node.description,
                              text_of(node), states_of(node), place_of(node))
                except Exception:
                    continue
                print("\t".join(clean(field) for field in fields))
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
