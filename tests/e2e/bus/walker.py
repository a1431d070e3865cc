"""A screen reader's way of looking at the board, as a process of its own: it listens for the
events a reader listens for (so that libatspi keeps what it learns, as in a reader), and on each
line "walk" on its input reads every child of the board (name and place on the screen) and
answers one line of JSON: the children's paths and names, its resident memory, and the parts it
was told were removed since the last walk.

    python3 walker.py PID
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

removed = []


def on_event(event):
    if event.type.startswith("object:children-changed:remove"):
        child = event.any_data
        removed.append(child.path if child is not None else None)


def resident_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def find_board(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            if node.get_role() == Atspi.Role.FILLER and node.get_name() == "Board":
                return node
            stack.extend(node.get_child_at_index(j) for j in range(node.get_child_count()))
    return None


def main():
    pid = int(sys.argv[1])
    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:children-changed", "object:state-changed", "object:property-change",
                 "focus:"):
        listener.register(kind)
    context = GLib.MainContext.default()
    board = None
    for line in sys.stdin:
        if line.strip() != "walk":
            continue
        while context.iteration(False):
            pass
        board = board or find_board(pid)
        children = []
        if board is not None:
            for i in range(board.get_child_count()):
                child = board.get_child_at_index(i)
                extents = child.get_extents(Atspi.CoordType.SCREEN)
                children.append((child.path, child.get_name(), extents.x, extents.y))
        print(json.dumps({"children": children, "rss_kib": resident_kib(), "removed": removed}),
              flush=True)
        removed.clear()


if __name__ == "__main__":
    main()
