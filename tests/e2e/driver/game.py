"""The player's side of the end-to-end driver: starts the built game on a private desktop, finds
its window and controls through the AT-SPI bus (as a screen reader does), gives it real keys and
clicks through XTest, and reads the board from the screen.

    with Desktop() as desktop:
        game = Game(desktop)
        game.start()
        game.click_board(60, 40)
        game.answer_box("Play again?", "Yes")

On a Wayland compositor (wayland/compositor.py) the game is only launched: the compositor's own
scene graph shows its windows.
"""

import os
import subprocess

from harness import Ended, Image, Unavailable, exit_status, game_program, read_text, stop, wait_for

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as error:  # reported when a test needs it
    Atspi = None
    _atspi_error = error

# The board's coordinates are the client area's; the first ship of each side and where each
# starts, for tests that need a ship to move.
BOARD_SIZE = (800, 600)
# The client area (the board and the panel right of it), in the board's pixels.
CLIENT_SIZE = (932, 600)

# Each fleet's list is found by its label; the ships in list order, each with where it starts and
# how far it moves (half the side of its movement square).
FLEET_LABELS = {"Blue": "United America", "Red": "Europe"}
SHIPS = {
    "Blue": [("Hammer", 50, 20, 100), ("Longsword", 95, 140, 125), ("Nightstalker", 121, 50, 135),
             ("Tigershark", 150, 150, 125), ("UESC Montana", 130, 100, 100),
             ("UESC Washington", 180, 32, 100), ("UESS Defender", 35, 110, 90),
             ("UESS Katana", 25, 170, 90), ("Wolfpack", 25, 73, 125)],
    "Red": [("Ranger", 635, 560, 120), ("Hunter", 765, 500, 120), ("Falcon", 755, 570, 135),
            ("Diamondcrunch", 730, 530, 110), ("EBC Moscow", 690, 565, 100),
            ("ESS Burke", 650, 515, 90), ("ESS Nelson", 690, 480, 90)],
}
# The shortest way to a win: Nightstalker (Blue entry 2) reaches the inside of the Red base in
# four moves, each to a corner of its square and never within fighting reach of a Red ship.
BLUE_WIN_ROUTE = [(256, 185), (391, 320), (460, 455), (460, 560)]
SELECTION_YELLOW = (255, 255, 0)
# What a screen reader says as the keyboard comes to the board: its name, without a role word,
# and the first time what it is for, before whose turn it is.
BOARD_SAID = "Board."
BOARD_INTRO = ("Your moves by keys: the arrows move a target, Space moves the selected ship there, "
               "F1 says the keys.")


def _require_atspi():
    if Atspi is None:
        raise Unavailable(f"libatspi's Python binding is missing ({_atspi_error}): install "
                          "python3-gi and gir1.2-atspi-2.0")


def _states(accessible):
    return accessible.get_state_set()


def has_state(accessible, state):
    return _states(accessible).contains(getattr(Atspi.StateType, state))


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def walk(accessible):
    """Every accessible below `accessible`, depth first, itself included."""
    stack = [accessible]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            stack.extend(reversed(children(node)))
        except Exception:  # an object that went away while we looked
            continue


def describe(accessible):
    """role 'name' for messages."""
    try:
        return f"{accessible.get_role_name()} {accessible.get_name()!r}"
    except Exception:
        return "<gone>"


def text_of(accessible):
    """The text an object exposes through its Text interface, or None without one."""
    try:
        text = accessible.get_text_iface()
    except Exception:
        return None
    if text is None:
        return None
    return text.get_text(0, text.get_character_count())


def relation_targets(accessible, relation):
    """The objects `accessible` is in the given relation to (LABELLED_BY, LABEL_FOR, ...)."""
    kind = getattr(Atspi.RelationType, relation)
    targets = []
    for r in accessible.get_relation_set():
        if r.get_relation_type() == kind:
            targets.extend(r.get_target(i) for i in range(r.get_n_targets()))
    return targets


def square_shown(board, x, y, reach):
    """Whether the board frames the movement square around (x, y) in the selection yellow: most
    of its visible border is yellow (names drawn over it hide a little)."""
    left, top, right, bottom = x - reach, y - reach, x + reach - 1, y + reach - 1
    width, height = BOARD_SIZE
    edge = set()
    for ex in range(max(0, left), min(width, right + 1)):
        edge.update((ex, ey) for ey in (top, bottom) if 0 <= ey < height)
    for ey in range(max(0, top), min(height, bottom + 1)):
        edge.update((ex, ey) for ex in (left, right) if 0 <= ex < width)
    yellow = sum(board.pixel(px, py) == SELECTION_YELLOW for px, py in edge)
    return len(edge) > 0 and yellow >= 0.7 * len(edge)


class Game:
    """The built program on a desktop, as a player sees it. The desktop is anything that starts
    programs on it (`start(argv, env=..., **popen)`) and has a `home` folder for the game's error
    output: an X desktop, or a Wayland compositor."""

    def __init__(self, desktop, exe=None):
        self.desktop = desktop
        self.exe = exe or game_program()
        self.process = None
        self.scale = 1.0
        self.board_scale = 1.0
        self.app = None
        self.window_id = None
        self.stderr_path = os.path.join(desktop.home, "orvane.stderr")

    # --- start, stop ---

    def launch(self, env=None, args=()):
        """Starts the program on the desktop, with its error output kept; returns self. A desktop
        that watches the programs a test needs (a Wayland compositor's `vital`) watches the game
        too, until the test expects it to end."""
        self.stderr_file = open(self.stderr_path, "wb")
        self.process = self.desktop.start([self.exe, *args], env=env,
                                          stdout=subprocess.DEVNULL, stderr=self.stderr_file)
        if hasattr(self.desktop, "vital"):
            self.desktop.vital["the game"] = (self.process, os.path.basename(self.stderr_path))
        return self

    def start(self, env=None, args=()):
        """Starts the program on an X desktop and waits until its main window shows, found on the
        accessibility bus and on the X server, with the keyboard focus in it; returns self."""
        _require_atspi()
        self.launch(env, args)
        self.app = wait_for(self._find_app, "the game on the accessibility bus")
        wait_for(lambda: (self.main_window() is not None
                          and has_state(self.main_window(), "SHOWING")),
                 "the main window to show")
        self.window_id = wait_for(self._find_window, "the main window on the X server")
        # Qt's bridge reports positions in the window's logical pixels; the screen has device
        # ones: `scale` device pixels to a logical one, QT_SCALE_FACTOR's or less where the
        # window would not fit the screen at that. Below 1 the game draws its window smaller
        # itself: `board_scale` device pixels to a pixel of the board, the scale the game shows
        # itself at.
        logical = self.main_window().get_extents(Atspi.CoordType.SCREEN).width
        self.scale = self.geometry()[2] / logical if logical > 0 else 1.0
        client = self.control("filler", None, self.main_window())
        shown = client.get_extents(Atspi.CoordType.SCREEN).width * self.scale
        self.board_scale = shown / CLIENT_SIZE[0]
        wait_for(lambda: self.focused() is not None, "the keyboard focus in the game")
        return self

    def _find_app(self):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is None:
                continue
            try:
                if app.get_process_id() == self.process.pid:
                    # Read everything live: the game's own change signals are not relied on.
                    app.set_cache_mask(Atspi.Cache.NONE)
                    return app
            except Exception:
                continue
        if self.process.poll() is not None:
            raise Ended(f"the game exited with status {self.process.returncode}: {self.stderr()}")
        return None

    def _find_window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                              "--name", "^Orvane$"], env=self.desktop.env, capture_output=True,
                             text=True, timeout=10).stdout.split()
        return out[0] if out else None

    def stderr(self):
        return read_text(self.stderr_path)

    def exited(self, timeout=30.0):
        """The exit status once the program has ended (as the test expects it to); fails if it
        goes on running."""
        self._unwatch()
        return exit_status(self.process, timeout)

    def stop(self):
        self._unwatch()
        stop(self.process)

    def _unwatch(self):
        if hasattr(self.desktop, "vital"):
            self.desktop.vital.pop("the game", None)

    def libraries(self):
        """The files of the shared libraries the running game has mapped."""
        with open(f"/proc/{self.process.pid}/maps") as maps:
            return {fields[5] for fields in (line.split() for line in maps)
                    if len(fields) >= 6 and ".so" in os.path.basename(fields[5])}

    # --- finding things ---

    def windows(self):
        """The game's top-level windows (the main window, a box, the About box)."""
        return [w for w in children(self.app) if w is not None]

    def main_window(self):
        for w in self.windows():
            if w.get_name() == "Orvane":
                return w
        return None

    def _on_wayland(self):
        # A compositor of the tests knows the windows it shows itself (their views).
        return hasattr(self.desktop, "view")

    def window(self, title, timeout=None):
        """Waits for the top-level window with this title to show, and returns it: on an X desktop
        its object on the accessibility bus, on a Wayland compositor the compositor's view of it
        (which a compositor has some frames after the game made the window: it waits longer)."""
        if self._on_wayland():
            return wait_for(lambda: self.desktop.view(title), f"the window {title!r}",
                            timeout or 30.0)

        def find():
            for w in self.windows():
                if w.get_name() == title and has_state(w, "SHOWING"):
                    return w
            return None
        return wait_for(find, f"the window {title!r}", timeout or 10.0)

    def gone(self, title, timeout=None):
        if self._on_wayland():
            wait_for(lambda: self.desktop.view(title) is None, f"{title!r} to close",
                     timeout or 30.0)
            return

        def absent():
            return all(not (w.get_name() == title and has_state(w, "SHOWING"))
                       for w in self.windows())
        wait_for(absent, f"the window {title!r} to close", timeout or 10.0)

    def find(self, role, name=None, within=None):
        """The first showing object of this role (and name) in the game; None if none."""
        for root in ([within] if within else self.windows()):
            for node in walk(root):
                try:
                    if node.get_role_name() != role:
                        continue
                    if name is not None and node.get_name() != name:
                        continue
                    return node
                except Exception:
                    continue
        return None

    def control(self, role, name, within=None):
        node = wait_for(lambda: self.find(role, name, within), f"the {role} {name!r}")
        return node

    def labelled(self, role, label):
        """The control of this role whose label (through the label relation) reads `label`."""
        def find():
            for node in walk(self.main_window()):
                if node.get_role_name() != role:
                    continue
                for target in relation_targets(node, "LABELLED_BY"):
                    if (target.get_name() or "").rstrip(":").strip() == label:
                        return node
            return None
        return wait_for(find, f"the {role} labelled {label!r}")

    def focused(self):
        """The object that has the keyboard focus, or None."""
        for w in self.windows():
            if not has_state(w, "ACTIVE"):
                continue
            for node in walk(w):
                try:
                    if has_state(node, "FOCUSED"):
                        return node
                except Exception:
                    continue
        return None

    def wait_focus(self, role, name=None, timeout=10.0):
        """Waits until the keyboard focus is on the object of this role (and name)."""
        def on(node):
            return node.get_role_name() == role and (name is None or node.get_name() == name)
        return self._wait_focus_where(on, f"the {role} {name!r}", timeout)

    def _wait_focus_where(self, on, what, timeout):
        """Waits until the focused object is one that on() accepts, and returns it; a failure
        says where the focus is instead."""
        def check():
            node = self.focused()
            return node if node is not None and on(node) else None
        try:
            return wait_for(check, f"the focus on {what}", timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}; it is on {describe(self.focused())}") from None

    def extents(self, accessible):
        """Where an object is on the screen, in the screen's own pixels."""
        e = accessible.get_extents(Atspi.CoordType.SCREEN)
        return tuple(round(v * self.scale) for v in (e.x, e.y, e.width, e.height))

    # --- the board ---

    def board_origin(self):
        """Screen position of the board's top-left pixel (the client area under the menu bar)."""
        client = self.control("filler", None, self.main_window())
        x, y, _, _ = self.extents(client)
        return x, y

    def click_board(self, x, y):
        left, top = self.board_origin()
        self.desktop.click(left + round(x * self.board_scale), top + round(y * self.board_scale))

    def board(self, scale=1):
        """The board as it is on the screen: an Image of BOARD_SIZE times the screen's scale (the
        window's device pixels, as QT_SCALE_FACTOR gave them)."""
        shot = self.desktop.screenshot()
        left, top = self.board_origin()
        width, height = (n * scale for n in BOARD_SIZE)
        rows = []
        for y in range(top, top + height):
            start = (y * shot.width + left) * 3
            rows.append(shot.data[start:start + width * 3])
        return Image(width, height, b"".join(rows))

    # --- the controls a player uses ---

    def click(self, accessible):
        """A real click in the middle of an object."""
        x, y, w, h = self.extents(accessible)
        self.desktop.click(x + w // 2, y + h // 2)

    def press(self, *keys):
        self.desktop.key(*keys)

    def answer_box(self, title, button, how="click"):
        """Answers the modal box with this title: a click on its button, or a key (Return,
        y, n, ...) given as `how`."""
        box = self.window(title)
        if how == "click":
            self.click(self.control("push button", button, box))
        else:
            self.press(how)
        self.gone(title)

    def shown_ship(self, list_accessible):
        """What a list shows: its selected child's name, as a reader finds it."""
        for node in walk(list_accessible):
            if node.get_role_name() == "list item" and has_state(node, "SELECTED"):
                return node.get_name()
        return None

    # --- the turn, the fleets' lists and the keyboard ---

    def fleet_list(self, side):
        """The list of a fleet ("Blue" or "Red"), found by its label."""
        return self.labelled("combo box", FLEET_LABELS[side])

    def wait_turn(self, side, timeout=10.0):
        """Waits until `side` is to move: its list enabled, the other one's not."""
        other = "Red" if side == "Blue" else "Blue"
        wait_for(lambda: has_state(self.fleet_list(side), "ENABLED")
                 and not has_state(self.fleet_list(other), "ENABLED"), f"{side} to move", timeout)

    def wait_focus_on(self, accessible, what, timeout=10.0):
        """Waits until the keyboard focus is on this very object (`what` names it in a failure)."""
        self._wait_focus_where(lambda node: node.path == accessible.path, what, timeout)

    def wait_chosen(self, side, index, timeout=10.0):
        """Waits until the board frames the movement square of that side's ship `index` standing
        where it starts: the ship is the chosen one of the side to move."""
        name, x, y, reach = SHIPS[side][index]
        wait_for(lambda: square_shown(self.board(), x, y, reach),
                 f"the board to frame the square of {name}", timeout)

    def play_to_blue_win(self):
        """Blue's Nightstalker flies into the Red base, Red's Ranger standing still in between;
        returns the "Play again?" box that the win brings up."""
        self.wait_focus_on(self.fleet_list("Blue"), "the Blue list")
        self.press("Down", "Down")
        self.wait_chosen("Blue", 2)
        _, ranger_x, ranger_y, _ = SHIPS["Red"][0]
        for step, (x, y) in enumerate(BLUE_WIN_ROUTE):
            self.click_board(x, y)
            if step + 1 < len(BLUE_WIN_ROUTE):
                self.wait_turn("Red")
                self.click_board(ranger_x, ranger_y)  # a move of length zero passes the turn
                self.wait_turn("Blue")
        return self.window("Play again?")

    def popups(self):
        """The X windows of the game's popups on the screen (menus, an open list): every window
        of the game that shows, but its top-level ones and tooltips. Popups are not all on the
        accessibility bus: the bridge lists none as a top-level window, and a menu only under its
        menu item."""
        def search(*conditions):
            return subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                   str(self.process.pid), *conditions], env=self.desktop.env,
                                  capture_output=True, text=True, timeout=10).stdout.split()
        def tooltip(window):  # the system menu button's, for a pointer left on it
            return "TOOLTIP" in subprocess.run(
                ["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], env=self.desktop.env,
                capture_output=True, text=True, timeout=10).stdout
        named = search("--name", ".")
        return [w for w in search("--class", "") if w not in named and not tooltip(w)]

    def wait_popup(self, timeout=10.0):
        """Waits until a popup of the game shows (a menu opened), and returns its X window."""
        return wait_for(lambda: (self.popups() or [None])[0], "a popup menu to open", timeout)

    def wait_no_popup(self, timeout=10.0):
        wait_for(lambda: not self.popups(), "the popups to close", timeout)

    def open_system_menu(self):
        """Clicks the system menu's button at the left end of the menu bar; returns the menu."""
        # The button is no menu item, and the bridge shows only a menu bar's items: it is the
        # space before the first of them.
        bar = self.control("menu bar", None, self.main_window())
        bar_x, bar_y, _, bar_height = self.extents(bar)
        first_x = self.extents(self.control("menu item", "File", bar))[0]
        self.desktop.click((bar_x + first_x) // 2, bar_y + bar_height // 2)
        return self.wait_popup()

    # --- the desktop's side of the window ---

    def wait_minimised(self, timeout=10.0):
        def iconic():
            out = subprocess.run(["xprop", "-id", str(self.window_id), "WM_STATE"],
                                 env=self.desktop.env, capture_output=True, text=True,
                                 timeout=10).stdout
            return "Iconic" in out
        wait_for(iconic, "the window to be minimised", timeout)

    def close_box(self, title="Orvane"):
        """A click on the window manager's close button of the game's window with this title, at
        the right end of its title bar."""
        window = self.x_window(title)
        _, right, top, _ = wait_for(lambda: self.frame_extents(window),
                                    "the window manager's frame")
        x, y, width, _ = self.geometry(window)
        self.desktop.click(x + width + right - max(10, top // 2), y - top // 2)

    def x_window(self, title):
        """The X window of the game's top-level window with this title, once it shows."""
        def find():
            out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                  str(self.process.pid), "--name", f"^{title}$"],
                                 env=self.desktop.env, capture_output=True, text=True,
                                 timeout=10).stdout.split()
            return out[0] if out else None
        return wait_for(find, f"the window {title!r} on the X server")

    def geometry(self, window=None):
        """Where an X window of the game is (the main window unless told), its frame left out:
        x, y, width, height."""
        out = subprocess.run(["xwininfo", "-id", str(window or self.window_id)],
                             env=self.desktop.env, capture_output=True, text=True,
                             timeout=10).stdout
        values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                              "Width", "Height"))

    def frame_extents(self, window=None):
        """The window manager's frame around an X window of the game (the main window unless
        told): left, right, top, bottom."""
        out = subprocess.run(["xprop", "-id", str(window or self.window_id), "_NET_FRAME_EXTENTS"],
                             env=self.desktop.env, capture_output=True, text=True,
                             timeout=10).stdout
        if "=" not in out:
            raise AssertionError(f"the window has no frame of a window manager: {out.strip()}")
        return tuple(int(v) for v in out.split("=")[1].split(","))

    def restore(self):
        """Brings the minimised window back, as a click on its task-bar button does."""
        self.desktop.xdotool("windowactivate", "--sync", self.window_id)
