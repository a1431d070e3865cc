"""What a screen reader receives of the game over the accessibility bus, counted from outside as
a reader's listener counts it: one move tells each control's changes once (a name, a value, each
state, a text), no caret or selection noise, and the news of the move first; one object has the
focus; and a reader that walks the board after every move keeps flat memory, the parts it knows
keeping their objects and the ones that go reported removed."""

import json
import os
import subprocess
import sys
import time

from game import SHIPS, has_state, walk
from harness import wait_for

try:
    from gi.repository import Atspi, GLib
except ImportError:  # game.py reports the missing binding when the test starts the game
    Atspi = GLib = None

# The clicks that bring Blue's Hammer and Red's Ranger together, Ranger attacking last: Hammer is
# destroyed, and Blue's list moves on to Longsword.
TO_THE_FIGHT = [(150, 120), (515, 440), (250, 220), (395, 320), (340, 300)]
THE_FIGHT = (345, 300)


class Listener:
    """Every event a reader listens for, as it comes, with what sent it."""

    def __init__(self):
        self.events = []
        self.listener = Atspi.EventListener.new(self._on)
        for kind in ("object:", "focus:", "window:"):
            self.listener.register(kind)
        self.context = GLib.MainContext.default()

    def _on(self, event):
        source = event.source
        self.events.append((event.type, event.detail1, source.path if source else None))

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.context.iteration(False):
                pass
            time.sleep(0.01)

    def during(self, action, settle=0.7):
        """The events that `action` (one move) causes."""
        self.pump(0.2)
        self.events.clear()
        action()
        self.pump(settle)
        return list(self.events)


def names(game):
    """What each list shows now, by path."""
    return {game.fleet_list(side).path: game.fleet_list(side).get_name() for side in SHIPS}


def check_move(what, events, before, after, roles):
    """One move's events: each kind once per object, no noise, the news first."""
    seen = {}
    for kind, _, path in events:
        if kind == "focus:" or kind.startswith("object:children-changed"):
            continue
        seen[(path, kind)] = seen.get((path, kind), 0) + 1
    twice = {key: n for key, n in seen.items() if n > 1}
    assert not twice, f"{what}: told more than once: {twice}; all: {events}"
    for kind, _, path in events:
        # A figure's caret and selection move only because the edit is written.
        assert not (roles.get(path) == "text" and kind in (
            "object:text-caret-moved", "object:text-selection-changed")), (what, kind, events)
        if kind == "object:selection-changed":
            assert before.get(path) != after.get(path), (
                f"{what}: a list that kept its choice tells a selection: {events}")
    # The news first, at the focus or shown beside it: before anything of another object than
    # the one the focus leaves and the one it reaches (whose own states it is heard with).
    focus = [i for i, (kind, detail, _) in enumerate(events)
             if kind == "focus:" or (kind == "object:state-changed:showing" and detail == 1)]
    assert focus, f"{what}: no news: {events}"
    news = events[focus[0]][2]
    left = [path for kind, detail, path in events[:focus[0]]
            if kind == "object:state-changed:focused" and detail == 0]
    for kind, _, path in events[:focus[0]]:
        assert path == news or path in left, f"{what}: {kind} of {path} before the news: {events}"


def test_a_move_tells_each_change_once_and_the_news_first(game):
    listener = Listener()
    roles = {node.path: node.get_role_name() for node in walk(game.main_window())}

    def move(what, action):
        before = names(game)
        events = listener.during(action)
        after = names(game)
        check_move(what, events, before, after, roles)
        return events

    game.wait_focus_on(game.fleet_list("Blue"), "the Blue list")
    for x, y in TO_THE_FIGHT:
        move(f"the click at {x}, {y}", lambda: game.click_board(x, y))
    # The fight: Blue's list shows another ship, told once.
    blue = game.fleet_list("Blue").path
    events = move("the fight", lambda: game.click_board(*THE_FIGHT))
    kinds = [kind for kind, _, path in events if path == blue]
    assert kinds.count("object:selection-changed") == 1, events
    # By keys on the board: the target's news, and a move committed by Space.
    game.press("shift+Tab")
    game.wait_focus("filler", "Board")
    move("the target moved", lambda: game.press("Right"))
    move("a move by Space", lambda: game.press("space"))
    # A click while the keyboard stays on a figure (past the Blue list, disabled for Red's turn):
    # Ranger stays where the fight left it.
    game.press("Tab")
    game.wait_focus("text", "Damage")
    move("a click with the keyboard on a figure", lambda: game.click_board(*THE_FIGHT))


def focused_objects(game):
    found = []
    for window in game.windows():
        for node in walk(window):
            try:
                if has_state(node, "FOCUSED"):
                    found.append(node)
            except Exception:
                continue
    return found


def test_one_object_has_the_focus_after_a_move_by_keys_and_a_tab_away(game):
    game.wait_focus_on(game.fleet_list("Blue"), "the Blue list")
    game.press("shift+Tab")
    game.wait_focus("filler", "Board")
    game.press("Right", "space")
    # The news of the move has the focus, and nothing else.
    news = wait_for(lambda: [n for n in focused_objects(game) if n.get_role_name() == "list item"
                             and n.get_name().startswith("Hammer to")], "the move's news")
    assert focused_objects(game) == news, [n.get_name() for n in focused_objects(game)]
    # Tab: on past the Blue list, disabled now that Red is to move, to the first figure.
    game.press("Tab")
    game.wait_focus("text", "Damage")
    assert [n.get_name() for n in focused_objects(game)] == ["Damage"]
    game.press("shift+Tab")
    game.wait_focus("filler", "Board")
    assert [n.get_role_name() for n in focused_objects(game)] == ["filler"]
    # A click while the keyboard stays on a figure: its news, beside the focus, takes none.
    game.press("Tab")
    game.wait_focus("text", "Damage")
    game.click_board(*SHIPS["Red"][0][1:3])
    game.wait_turn("Blue")
    assert [n.get_name() for n in focused_objects(game)] == ["Damage"]
    # A ship chosen by Return in the open list, then a move that takes the keyboard to the
    # other list: the closed list's entries keep no focus of their own.
    blue, red = game.fleet_list("Blue"), game.fleet_list("Red")
    listener = Listener()
    game.click(blue)
    game.wait_popup()
    game.press("Down")
    entry = wait_for(lambda: [n for n in focused_objects(game) if n.get_role_name() == "list item"
                              and n.get_name() == "Longsword"], "the open list's entry")[0]

    def choose():
        game.press("Return")
        game.wait_no_popup()
    # Readers keep the states they were told: the entry's focus is taken back on the bus too.
    assert ("object:state-changed:focused", 0, entry.path) in listener.during(choose)
    wait_for(lambda: blue.get_name() == "Longsword", "the Blue list to show Longsword")
    game.wait_focus_on(blue, "the Blue list")
    assert [n.path for n in focused_objects(game)] == [blue.path], \
        [n.get_name() for n in focused_objects(game)]
    _, x, y, reach = SHIPS["Blue"][1]
    game.click_board(x + reach // 2, y + reach // 2)
    game.wait_turn("Red")
    game.wait_focus_on(red, "the Red list")
    assert [n.path for n in focused_objects(game)] == [red.path], \
        [n.get_name() for n in focused_objects(game)]


class Walker:
    """walker.py beside the game: a reader-like process that walks the board when asked."""

    def __init__(self, game):
        self.process = subprocess.Popen(
            [sys.executable, "-B", os.path.join(os.path.dirname(__file__), "walker.py"),
             str(game.process.pid)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            env=dict(os.environ))
        self.removed = []

    def walk(self):
        self.process.stdin.write("walk\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        self.removed.extend(answer["removed"])
        return answer

    def walk_until(self, changed, what, timeout=10.0):
        """Walks until changed(children) says the board has answered."""
        return wait_for(lambda: (lambda a: a if changed(a["children"]) else None)(self.walk()),
                        what, timeout, interval=0.005)

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def test_a_reader_walking_the_board_after_every_move_keeps_flat_memory(game):
    walker = Walker(game)
    try:
        game.wait_focus_on(game.fleet_list("Blue"), "the Blue list")
        first = walker.walk_until(lambda c: len(c) >= 21, "the board's parts")["children"]
        hammer = [path for path, name, _, _ in first if name == "Hammer"]
        assert hammer, first
        # A part that goes is reported removed; the others keep their objects.
        for x, y in TO_THE_FIGHT + [THE_FIGHT]:
            game.click_board(x, y)
            time.sleep(0.1)
        after = walker.walk_until(lambda c: all(name != "Hammer" for _, name, _, _ in c),
                                  "Hammer's part to go")["children"]
        wait_for(lambda: walker.walk() and hammer[0] in walker.removed, "Hammer's removal")
        kept = {path for path, _, _, _ in first[:-1]} - set(hammer)
        assert kept <= {path for path, _, _, _ in after}, (first, after)

        game.press("shift+Tab")
        game.wait_focus("filler", "Board")
        # Target moves and commits (a move of length zero from Home passes the turn), each
        # followed by a walk once its news is there.
        keys = ["Right", "Down", "Left", "Up", "shift+Right", "ctrl+Down", "e", "s", "Home",
                "space"]
        last = after[-1][0]
        memory = []
        for n in range(1000):
            game.press(keys[n % len(keys)])
            answer = walker.walk_until(lambda c: c and c[-1][0] != last, f"move {n}'s news")
            last = answer["children"][-1][0]
            memory.append(answer["rss_kib"])
        # Past the first walks, while the reader's and the bus's buffers settle.
        growth = memory[-1] - memory[99]
        print(f"walker memory: {memory[0]} KiB after the first walk, {memory[99]} after 100, "
              f"{memory[-1]} after 1000; parts removed: {len(walker.removed)}", file=sys.stderr)
        assert growth <= 1024, f"the walker grew {growth} KiB over 900 walks"
    finally:
        walker.close()
