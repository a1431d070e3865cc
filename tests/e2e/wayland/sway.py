"""A private Sway desktop for one test: a wlroots compositor that offers to draw the windows' title
bars itself (the xdg-decoration protocol), as KDE and the other wlroots compositors do.

Sway runs with its software renderer on wlroots' headless back end, with no input device, or on
its X11 back end nested in an Xvfb of its own, whose XTest pointer it takes as its input; grim
takes its pictures, swaymsg reads its tree of windows (each with its title, app_id, place and
border: "normal" where Sway draws the title bar, "csd" where the client draws its own). Sway
refuses to run as root, so under root it runs as nobody, in a runtime folder of that user; the game
and the tools, which stay root, reach its sockets by their full paths.
"""

import json
import os
import shutil
import subprocess
import tempfile

from harness import Ended, Processes, need, read_text, rgb_image, start_xvfb, wait_for
from compositor import Compositor, View, XTestInput, check_vital, end_desktop


class Sway(XTestInput):
    def __init__(self, width=1280, height=900, scale=1, backend="headless"):
        # width x height device pixels, `scale` of them to a logical pixel (fractional ones too).
        self.width, self.height, self.scale, self.backend = width, height, scale, backend
        self.processes = Processes()
        self.dir = None
        self.vital = {}  # as for weston's Compositor

    def __enter__(self):
        sway = need("sway", "sway")
        need("swaymsg", "sway")
        need("grim", "grim")
        need("convert", "imagemagick")
        # The game's runtime folder, and one for Sway, which may belong to another user.
        self.dir = tempfile.mkdtemp(prefix="orvane-sway-game-")
        self.home = self.dir  # where a program started here keeps its output
        self.server_dir = tempfile.mkdtemp(prefix="orvane-sway-")
        config = os.path.join(self.server_dir, "config")
        output = "X11-1" if self.backend == "x11" else "HEADLESS-1"
        with open(config, "w") as f:
            f.write(f"output {output} resolution {self.width}x{self.height} scale {self.scale}\n"
                    "xwayland disable\n")
        prefix = []
        if os.geteuid() == 0:
            os.chown(self.server_dir, 65534, 65534)
            prefix = [need("setpriv", "util-linux"), "--reuid=nobody", "--regid=nogroup",
                      "--clear-groups"]
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "SWAYSOCK")}
        self.ipc = os.path.join(self.server_dir, "ipc.sock")
        server_env = dict(base, XDG_RUNTIME_DIR=self.server_dir, HOME=self.server_dir,
                          WLR_BACKENDS=self.backend, WLR_RENDERER="pixman",
                          WLR_LIBINPUT_NO_DEVICES="1", SWAYSOCK=self.ipc)
        if self.backend == "x11":
            need("xdotool", "xdotool")
            # Larger than Sway's window at its top left, so that the pointer can leave it.
            with open(os.path.join(self.dir, "xvfb.out"), "wb") as log:
                self.display = start_xvfb(self.processes, base, self.width + 200,
                                          self.height + 200, log)
            self.vital["Sway's X server (Xvfb)"] = (self.processes.running[-1], "xvfb.out")
            server_env["DISPLAY"] = self.display
        # Sway names its socket itself: the first free wayland-N of its runtime folder.
        self.log = os.path.join(self.dir, "sway.out")
        with open(self.log, "wb") as log:
            server = self.processes.start(prefix + [sway, "-c", config], server_env,
                                          stdout=log, stderr=subprocess.STDOUT)
        self.vital["sway"] = (server, "sway.out")

        def listening():
            if server.poll() is not None:
                raise Ended(f"sway ended ({server.returncode}):\n{read_text(self.log)}")
            names = [n for n in os.listdir(self.server_dir)
                     if n.startswith("wayland-") and not n.endswith(".lock")]
            return names and os.path.exists(self.ipc) and names[0]
        self.socket = os.path.join(self.server_dir, wait_for(listening, "sway's sockets"))
        self.env = dict(base, XDG_RUNTIME_DIR=self.dir, WAYLAND_DISPLAY=self.socket,
                        SWAYSOCK=self.ipc)
        wait_for(lambda: self.tree(), "sway's tree of windows")
        return self

    def __exit__(self, failure, *_):
        end_desktop(self.processes, failure, self.dir,
                    lambda name: name.startswith("wayland-") or name.endswith(".sock"))
        for folder in (self.dir, self.server_dir):
            shutil.rmtree(folder, ignore_errors=True)
        return False

    # Programs start here as on weston.
    start = Compositor.start

    def check(self):
        check_vital(self.vital, self.dir)

    def tree(self):
        done = subprocess.run(["swaymsg", "-r", "-t", "get_tree"], env=self.env,
                              capture_output=True, text=True, timeout=10)
        return json.loads(done.stdout) if done.returncode == 0 else None

    def windows(self):
        """Every client window in Sway's tree, as swaymsg gives it."""
        self.check()
        found = []

        def walk(node):
            if node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.tree() or {})
        return found

    def window(self, title):
        return next((w for w in self.windows() if w.get("name") == title), None)

    def view(self, title):
        """A window as a View: its frame with Sway's title bar, its content the client's surface."""
        w = self.window(title)
        if not w:
            return None
        rect, deco, inner = w["rect"], w["deco_rect"], w["window_rect"]
        left, top = rect["x"] + inner["x"], rect["y"] + inner["y"]
        content = (left, top, left + inner["width"], top + inner["height"])
        frame = (rect["x"], rect["y"] - deco["height"], rect["x"] + rect["width"],
                 rect["y"] + rect["height"])
        return View(w["name"], w.get("app_id"), w["pid"], frame, content)

    def output(self):
        """The output as Sway has it: its rectangle in logical pixels, its scale, its mode."""
        done = subprocess.run(["swaymsg", "-r", "-t", "get_outputs"], env=self.env,
                              capture_output=True, text=True, timeout=10)
        return json.loads(done.stdout)[0]

    # --- input (X11 back end), in device pixels ---

    def click(self, x, y):
        """A left click at screen point (x, y): the pointer leaves Sway's window and enters it
        again there, and the press and the release come as events of their own."""
        for step in (["mousemove", "--sync", self.width + 100, self.height + 100],
                     ["mousemove", "--sync", x - 1, y], ["mousemove", "--sync", x, y],
                     ["mousedown", 1], ["mouseup", 1]):
            self._xdotool(step)

    def screenshot(self):
        self.check()
        path = os.path.join(self.dir, "screen.png")
        subprocess.run(["grim", path], env=self.env, check=True, capture_output=True, timeout=10)
        return rgb_image(["convert", path, "-depth", "8", "rgb:-"], self.width, self.height)
