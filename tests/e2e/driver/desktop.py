"""A private desktop for one end-to-end test: an X server, a window manager, a session bus and the
accessibility bus, each started for this test alone, so that tests run side by side and never
share a display or a bus.

Nothing here knows the game; see game.py for the player's side of the driver.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

from harness import (Image, Processes, Started, Unavailable, need, rgb_image, start_xvfb, stop,
                     wait_for, xdotool)


class Desktop(Started):
    """Xvfb + openbox + a private D-Bus session bus + the AT-SPI bus, torn down on exit.

    `env` is the environment of a program started on this desktop. Entering the desktop also
    points this process's own environment at it, so that libatspi and the X tools of this test
    reach this desktop and no other."""

    def __init__(self, width=1280, height=1024, window_manager=True, accessibility=True,
                 session_bus=True):
        """Without `accessibility` the desktop has no buses, and its programs are told so (the
        address "disabled:"); without `session_bus` as well, they are not even told, as on an X
        display where no session bus runs: libdbus then tries to launch one for the display."""
        self.width = width
        self.height = height
        self.window_manager = window_manager
        self.accessibility = accessibility
        self.session_bus = session_bus
        self.processes = Processes()
        self.home = None
        self.env = None

    # --- start and stop ---

    def _spawn(self, argv, **kwargs):
        return self.processes.start(argv, self.env, **kwargs)

    def _start(self):
        self.home = tempfile.mkdtemp(prefix="orvane-e2e-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.makedirs(self.env[name], exist_ok=True)
        # A build with sanitizers reports, and halts, as its test run asks.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]

        self.env["DISPLAY"] = start_xvfb(self.processes, self.env, self.width, self.height)

        if self.accessibility:
            dbus = need("dbus-daemon", "dbus")
            launcher = need("/usr/libexec/at-spi-bus-launcher", "at-spi2-core")
            process = self._spawn(
                [dbus, "--session", "--nofork", "--nosyslog", "--print-address=1"],
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            address = process.stdout.readline().decode().strip()
            if not address:
                raise Unavailable("dbus-daemon did not print its address")
            self.env["DBUS_SESSION_BUS_ADDRESS"] = address
            # Qt exposes its widgets on the bus only when asked or when a reader is running.
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            self.env["QT_ACCESSIBILITY"] = "1"
            self.env["GTK_A11Y"] = "atspi"
            self._spawn([launcher, "--launch-immediately"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(self._atspi_bus_ready, "the AT-SPI bus")
        elif self.session_bus:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"

        if self.window_manager:
            openbox = need("openbox", "openbox")
            self._spawn([openbox, "--sm-disable"], stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
            wait_for(self._window_manager_ready, "the window manager")
            self._wait_window_manager_manages()

        # Libatspi and the X tools of this test process talk to this desktop.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            if key in self.env:
                os.environ[key] = self.env[key]
            else:
                os.environ.pop(key, None)
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def _atspi_bus_ready(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, timeout=5)
        return result.returncode == 0

    def _window_manager_ready(self):
        # A window manager announces itself on the root window through _NET_SUPPORTING_WM_CHECK.
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                capture_output=True, text=True, timeout=5)
        return "window id" in result.stdout

    def _managed_windows(self):
        result = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=self.env,
                                capture_output=True, text=True, timeout=5)
        return re.findall(r"0x[0-9a-f]+", result.stdout)

    def _wait_window_manager_manages(self):
        """Openbox names itself on the root window before its start-up is over, and a window
        mapped in between is now and then never managed: it stays unmapped at its first size.
        Probe windows, until openbox takes one into its client list (and lets it go again), show
        that it now handles every window that comes."""
        xmessage = need("xmessage", "x11-utils")
        deadline = time.monotonic() + 30
        tries = 0
        while True:
            tries += 1
            probe = self._spawn([xmessage, "-name", "orvane-e2e-probe", "probe"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_for(self._managed_windows, "the window manager to manage a probe window",
                         timeout=2)
                break
            except AssertionError:
                if time.monotonic() > deadline:
                    raise AssertionError(f"the window manager managed none of {tries} windows")
            finally:
                stop(probe)
        wait_for(lambda: not self._managed_windows(), "the window manager to let the probe go")

    def close(self):
        self.processes.stop_all()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None

    # --- programs, input and the screen ---

    def start(self, argv, env=None, **kwargs):
        """Starts a program on this desktop; it is stopped with the desktop."""
        return self.processes.start(argv, dict(self.env, **(env or {})), **kwargs)

    def programs(self):
        """(name, process) of every program started on this desktop, the server first."""
        return [(os.path.basename(str(p.args[0])), p) for p in self.processes.running]

    def window_tree(self):
        """The X server's named windows with their classes and places (from xwininfo -tree), or
        why there is none to show."""
        try:
            result = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                                    capture_output=True, text=True, timeout=10)
            named = [line for line in result.stdout.splitlines() if '"' in line]
            return "\n".join(named) or result.stderr
        except Exception as error:
            return f"(no window tree: {error})"

    def xdotool(self, *args):
        return xdotool(self.env, *args)

    def key(self, *keys):
        """Presses and releases each key in turn, through XTest (names as xdotool knows them:
        Down, Return, Escape, alt+F, alt+F4, y, ...)."""
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)

    def click(self, x, y, button=1):
        """A real pointer click at screen position (x, y)."""
        # A synchronous move waits for the pointer to move, which it never does when it is there
        # already (xdotool then gives up after 15 s).
        where = dict(line.split("=", 1) for line in self.xdotool("getmouselocation",
                                                                 "--shell").split())
        if (int(where["X"]), int(where["Y"])) != (int(x), int(y)):
            self.xdotool("mousemove", "--sync", int(x), int(y))
        self.xdotool("click", button)

    def screenshot(self):
        """The whole screen as an Image."""
        grab = need("import", "imagemagick")
        return rgb_image([grab, "-window", "root", "-depth", "8", "rgb:-"], self.width,
                         self.height, self.env)


def rendered_text(text, font_file, pixels, spacing=0.0):
    """`text` as FreeType sets it in this font file at `pixels` per em, with `spacing` pixels more
    between letters, black on white (drawn by ImageMagick): an Image, the reference for the ink
    that a text takes in that font."""
    convert = need("convert", "imagemagick")
    result = subprocess.run([convert, "-background", "white", "-fill", "black", "-font", font_file,
                             "-density", "72", "-pointsize", str(pixels), "-kerning", str(spacing),
                             f"label:{text}", "-bordercolor", "white", "-border", "4",
                             "-depth", "8", "ppm:-"], capture_output=True, timeout=30)
    if result.returncode != 0:
        raise AssertionError(f"rendering {text!r} failed: {result.stderr.decode(errors='replace')}")
    # A binary PPM: "P6", width, height and maximum, each after white space, then the pixels.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", result.stdout)
    width, height = int(header.group(1)), int(header.group(2))
    return Image(width, height, result.stdout[header.end():header.end() + width * height * 3])
