#!/usr/bin/python3
# read-window.py PID [SECONDS]: prints what the Orbalon window of process PID shows, read through
# the accessibility bus: the entries of the artist and album choosers and the lines of the track
# list, one "Control: text" line each. Waits (30 s unless told) until the window is there and
# holds at least one artist; exits 1 when it never does.
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

CONTROLS = ("MainBox", "AlbumBox", "TracksList")


def find_application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def item_texts(control):
    texts = []
    for node in walk(control):
        if node is not control and node.get_role() == Atspi.Role.LIST_ITEM:
            texts.append(node.get_name())
    return texts


def read_controls(app):
    found = {}
    for node in walk(app):
        description = node.get_description()
        if description in CONTROLS and description not in found:
            found[description] = item_texts(node)
    return found


def main():
    pid = int(sys.argv[1])
    deadline = time.monotonic() + float(sys.argv[2] if len(sys.argv) > 2 else 30)
    controls = {}
    while time.monotonic() < deadline:
        app = find_application(pid)
        if app is not None:
            controls = read_controls(app)
            if controls.get("MainBox"):
                break
        time.sleep(0.3)
    for name in CONTROLS:
        for text in controls.get(name, []):
            print(f"{name}: {text}")
    return 0 if controls.get("MainBox") else 1


if __name__ == "__main__":
    sys.exit(main())
