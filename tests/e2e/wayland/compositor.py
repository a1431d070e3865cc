"""A private Wayland desktop for one test: weston with its desktop shell, the game on it, and
what a desktop knows of the game's windows.

Weston runs either on its headless back end (no input device; pictures through its screenshooter,
which needs --use-pixman and --debug) or on its X11 back end, nested in an Xvfb of its own, so that
XTest can drive its pointer. Each Compositor has its own runtime folder and socket, so tests run
in parallel. What the desktop knows is read on the compositor's side through weston's debug
streams: the scene graph (each window's title, app_id and place) and the protocol log (what the
game asked of each window: its parent, its size limits, its states).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from harness import (Ended, Processes, artifacts, how_it_ended, need, read_text, rgb_image,
                     start_xvfb, wait_for, xdotool)


class View:
    """One window of the scene graph: its title, app_id and place on the screen."""

    def __init__(self, title, app_id, pid, frame, content):
        self.title, self.app_id, self.pid = title, app_id, pid
        self.frame = frame      # (left, top, right, bottom) of the whole surface, title bar too
        self.content = content  # the opaque part: the window's own area below Qt's title bar

    def __repr__(self):
        return f"View({self.title!r} of {self.app_id!r} at {self.frame})"


_VIEW = re.compile(r"View \d+ \(role xdg_toplevel, PID (\d+), surface ID \d+, "
                   r"top-level window '(.*)' of (\S*), 0x[0-9a-f]+\):")
_BOX = re.compile(r"\((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")


class Toplevel:
    """What a client asked of one xdg_toplevel, from the protocol log."""

    def __init__(self, client, oid):
        self.client, self.oid = client, oid
        self.title = self.app_id = self.parent = None
        self.min_size = self.max_size = None
        self.requests = []


_REQUEST = re.compile(r"client (0x[0-9a-f]+) rq ([a-z_]+)@(\d+)\.([a-z_]+)\((.*)\)$")


def check_vital(vital, folder):
    """Fails at once, naming it, when a program the test needs has ended under it (the
    compositor, its X server, or the game while the test still expects it), with the last lines
    of its log: so a failure says who went first, not what the others made of it."""
    for name, (process, *logs) in vital.items():
        if process.poll() is not None:
            said = "".join(f"\n{log}:\n" + "\n".join(
                read_text(os.path.join(folder, log)).strip().splitlines()[-15:]) for log in logs)
            raise Ended(f"{name} {how_it_ended(process)} during the test; the last it said:"
                        + said)


def report_programs(processes):
    """How each program of a failed test stood, before the teardown ends them all."""
    for process in processes.running:
        print(f"{os.path.basename(str(process.args[0]))} (pid {process.pid}): "
              f"{how_it_ended(process)}", file=sys.stderr)


def end_desktop(processes, failure, folder, not_kept):
    """Stops a desktop's programs; after a failure, says how each stood and keeps the desktop's
    logs and last screen (its files but those `not_kept` names, such as sockets) for a look."""
    if failure:
        report_programs(processes)
    processes.stop_all()
    keep = artifacts("") if failure else None
    if keep:
        shutil.rmtree(keep, ignore_errors=True)
        shutil.copytree(folder, keep, ignore=lambda _, names: [n for n in names if not_kept(n)])
        print(f"logs and the last screen: {keep}", file=sys.stderr)


class XTestInput:
    """Real input for a compositor on its X11 back end, through the Xvfb it runs in. Needs the
    compositor's `backend`, `env`, `display` and `check()`."""

    def keys(self, *keys):
        """Key presses, to the window under the pointer (Xvfb's focus follows the pointer)."""
        self._xdotool(["key", "--delay", "50", *keys])

    def _xdotool(self, args):
        if self.backend != "x11":
            raise AssertionError("input needs the X11 back end")
        self.check()
        xdotool(dict(self.env, DISPLAY=self.display), *args)


class Compositor(XTestInput):
    def __init__(self, backend="headless", width=1280, height=900, scale=1):
        # The screen's size in logical pixels; its pictures have `scale` device pixels to each.
        self.backend, self.width, self.height, self.scale = backend, width, height, scale
        self.processes = Processes()
        self.dir = None
        # The programs the test cannot go on without, by name, with their logs: the first of
        # them to end is named by whatever the test does next (see check).
        self.vital = {}

    # --- life ---

    def __enter__(self):
        weston = need("weston", "weston")
        need("weston-debug", "weston")
        need("weston-screenshooter", "weston")
        need("convert", "imagemagick")
        self.dir = tempfile.mkdtemp(prefix="orvane-wayland-")
        os.chmod(self.dir, 0o700)
        self.home = self.dir  # where a program started here keeps its output
        self.shots = os.path.join(self.dir, "shots")
        os.mkdir(self.shots)
        self.socket = "orvane-test"
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "XDG_SESSION_TYPE",
                             "XDG_CURRENT_DESKTOP")}
        base["XDG_RUNTIME_DIR"] = self.dir
        self.env = dict(base, WAYLAND_DISPLAY=self.socket)
        args = [weston, "--use-pixman", "--debug", "--idle-time=0", "--no-config",
                f"--socket={self.socket}", f"--width={self.width}", f"--height={self.height}",
                f"--scale={self.scale}",
                f"--log={os.path.join(self.dir, 'weston.log')}"]
        server_env = dict(base)
        if self.backend == "x11":
            need("xdotool", "xdotool")  # the X11 back end is there for XTest input
            # Larger than weston's window, which has `scale` X pixels to each of its logical
            # ones, so that the pointer can leave it.
            with open(os.path.join(self.dir, "xvfb.out"), "wb") as log:
                self.display = start_xvfb(self.processes, base, self.width * self.scale + 200,
                                          self.height * self.scale + 200, log)
            self.vital["weston's X server (Xvfb)"] = (self.processes.running[-1], "xvfb.out")
            server_env["DISPLAY"] = self.display
            args.append("--backend=x11-backend.so")
        else:
            args.append("--backend=headless-backend.so")
        server = self._spawn(args, server_env, "weston")
        self.vital["weston"] = (server, "weston.out", "weston.log")

        def listening():
            if server.poll() is not None:
                said = ""
                for name in ("weston.out", "weston.log"):
                    path = os.path.join(self.dir, name)
                    if os.path.exists(path):
                        with open(path, errors="replace") as log:
                            said += log.read()
                raise Ended(f"weston ended ({server.returncode}):\n{said}")
            return os.path.exists(os.path.join(self.dir, self.socket))
        wait_for(listening, "weston's socket")
        # The desktop shell is up once its panel is on the screen.
        wait_for(lambda: "panel for output" in self._debug("scene-graph"), "weston's desktop shell")
        # Every request from here on, the game's included.
        self.proto_log = os.path.join(self.dir, "proto.log")
        self._spawn(["weston-debug", "-o", self.proto_log, "proto"], self.env, "weston-debug")
        wait_for(lambda: os.path.exists(self.proto_log), "weston's protocol log")
        return self

    def __exit__(self, failure, *_):
        end_desktop(self.processes, failure, self.dir,
                    lambda name: name.startswith(self.socket))
        shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def check(self):
        check_vital(self.vital, self.dir)

    def start(self, argv, env=None, **kwargs):
        """Starts a program on this compositor, natively on Wayland (there is no X display to fall
        back to) unless `env` names another of Qt's plug-ins; it is stopped with the compositor."""
        return self.processes.start(
            argv, {**self.env, "QT_QPA_PLATFORM": "wayland", **(env or {})}, **kwargs)

    def _spawn(self, args, env, name):
        with open(os.path.join(self.dir, f"{name}.out"), "wb") as log:
            return self.processes.start(args, env, stdout=log, stderr=subprocess.STDOUT)

    # --- what the desktop knows ---

    def _debug(self, stream):
        done = subprocess.run(["weston-debug", stream], env=self.env, capture_output=True,
                              text=True, timeout=10)
        return done.stdout

    def views(self):
        """The top-level windows in the scene graph, topmost first."""
        self.check()
        views, lines = [], self._debug("scene-graph").splitlines()
        for i, line in enumerate(lines):
            m = _VIEW.search(line)
            if not m:
                continue
            frame = content = None
            for detail in lines[i + 1:i + 4]:
                box = _BOX.search(detail)
                if not box:
                    continue
                rect = tuple(int(v) for v in box.groups())
                if "position:" in detail:
                    frame = rect
                elif "opaque" in detail:
                    content = rect
            views.append(View(m.group(2), m.group(3), int(m.group(1)), frame, content or frame))
        return views

    def view(self, title):
        return next((v for v in self.views() if v.title == title), None)

    def toplevels(self):
        """Every xdg_toplevel any client made, in order, with what it asked of it."""
        made, live = [], {}
        with open(self.proto_log, errors="replace") as log:
            for line in log:
                m = _REQUEST.search(line.strip())
                if not m:
                    continue
                client, iface, oid, request, args = m.groups()
                if request == "get_toplevel":
                    new = re.search(r"new id xdg_toplevel@(\d+)", args)
                    if new:
                        top = Toplevel(client, new.group(1))
                        live[(client, top.oid)] = top
                        made.append(top)
                    continue
                top = live.get((client, oid)) if iface == "xdg_toplevel" else None
                if not top:
                    continue
                top.requests.append(request)
                if request == "set_title":
                    top.title = args.strip('"')
                elif request == "set_app_id":
                    top.app_id = args.strip('"')
                elif request == "set_parent":
                    parent = re.search(r"xdg_toplevel@(\d+)", args)
                    top.parent = live.get((client, parent.group(1))) if parent else None
                elif request in ("set_min_size", "set_max_size"):
                    size = tuple(int(v) for v in args.split(","))
                    setattr(top, request[4:], size)
                elif request == "destroy":
                    live.pop((client, oid), None)
        return made

    def toplevel(self, title):
        return next((t for t in reversed(self.toplevels()) if t.title == title), None)

    def screenshot(self):
        self.check()
        for old in os.listdir(self.shots):
            os.remove(os.path.join(self.shots, old))
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=self.shots, check=True,
                       capture_output=True, timeout=10)
        (png,) = os.listdir(self.shots)
        return rgb_image(["convert", os.path.join(self.shots, png), "-depth", "8", "rgb:-"],
                         self.width * self.scale, self.height * self.scale)

    # --- input (X11 back end) ---

    def click(self, x, y):
        """A left click at screen point (x, y). Weston's pointer follows the X pointer only by its
        moves, so the X pointer first leaves weston's window: entering it again puts both at the
        same point. A move within the window follows the entry, and the press and the release
        come as events of their own: Qt's title bar ignores a click that arrives with the entry.
        Returns a mark for where_clicks_went."""
        mark = os.path.getsize(self.proto_log)
        self.line_up((x, y))
        self._xdotool(["mousedown", "1"])
        self._xdotool(["mouseup", "1"])
        return mark

    def where_clicks_went(self, mark, title):
        """What weston's protocol log says of the clicks since `mark` (from click) for the window
        `title`: whether weston gave its client a press and a release, and where on which of
        its surfaces; so a test that waits in vain after a click can say whether the click
        reached the game (the game did nothing with it) or not (the input's way through the
        harness and weston failed)."""
        top = self.toplevel(title)
        if not top:
            return f"weston knows no window {title!r}"
        with open(self.proto_log, errors="replace") as log:
            log.seek(mark)
            lines = [line for line in log if f"client {top.client} ev wl_pointer@" in line]
        place, said = None, []
        for line in lines:
            event = re.search(r"\.(enter|motion|button)\((.*)\)$", line.strip())
            if not event:
                continue
            kind, args = event.group(1), [a.strip() for a in event.group(2).split(",")]
            if kind == "enter":
                place = f"{args[1]} at ({args[2]}, {args[3]})"
            elif kind == "motion":
                place = f"{(place or '?').split(' at ')[0]} at ({args[1]}, {args[2]})"
            elif args[2] == "272":
                said.append(f"{'press' if args[3] == '1' else 'release'} on {place}")
        if not said:
            return f"weston gave the client of {title!r} no button event since the click"
        return f"weston gave the client of {title!r}: " + "; ".join(said)

    def line_up(self, point):
        """Lines weston's pointer up with the X pointer at point."""
        x, y = point
        for step in (["mousemove", "--sync", str(self.width * self.scale + 100),
                      str(self.height * self.scale + 100)],
                     ["mousemove", "--sync", str(x - 1), str(y)],
                     ["mousemove", "--sync", str(x), str(y)]):
            self._xdotool(step)

    def drag(self, start, end, grabbed):
        """A left-button drag from screen point start to end; the pointer moves once grabbed()
        says that the press has been taken up (a real hand is slower than XTest)."""
        self.line_up(start)
        self._xdotool(["mousedown", "1"])
        wait_for(grabbed, "the press to be taken up")
        self._xdotool(["mousemove", "--sync", str((start[0] + end[0]) // 2),
                       str((start[1] + end[1]) // 2)])
        self._xdotool(["mousemove", "--sync", str(end[0]), str(end[1])])
        self._xdotool(["mouseup", "1"])

