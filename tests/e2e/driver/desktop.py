"""A private desktop for one end-to-end test: an X server, a window manager, a session bus and the
accessibility bus, each started for this test alone, so that tests run side by side and never
share a display or a bus.

Nothing here knows the game; see game.py for the player's side of the driver.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class Unavailable(RuntimeError):
    """The machine lacks something the test needs. Tests fail on it with this message; they never
    skip, so that a machine without the tools cannot pass for a machine where the game works."""


def need(program, package):
    path = shutil.which(program) or (program if os.path.isabs(program) and os.access(program, os.X_OK) else None)
    if not path:
        raise Unavailable(f"{program} not found: install the Debian package {package} "
                          f"(bash scripts/dev.sh test installs it)")
    return path


def wait_for(condition, what, timeout=20.0, interval=0.05):
    """Polls until condition() returns something true and returns it; fails naming `what`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # a window or accessible object that is not there yet
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


class Desktop:
    """Xvfb + openbox + a private D-Bus session bus + the AT-SPI bus, torn down on exit.

    `env` is the environment of a program started on this desktop. Entering the desktop also
    points this process's own environment at it, so that libatspi and the X tools of this test
    reach this desktop and no other."""

    def __init__(self, width=1280, height=1024, window_manager=True, accessibility=True):
        self.width = width
        self.height = height
        self.window_manager = window_manager
        self.accessibility = accessibility
        self.processes = []
        self.home = None
        self.env = None

    # --- start and stop ---

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _start(self):
        xvfb = need("Xvfb", "xvfb")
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

        # The server picks a free display itself and says which on the pipe.
        read_end, write_end = os.pipe()
        self._spawn([xvfb, "-displayfd", str(write_end), "-screen", "0",
                     f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset",
                     "+extension", "XTEST"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = b""
        with os.fdopen(read_end, "rb") as pipe:
            display = pipe.readline().strip()
        if not display:
            raise Unavailable("Xvfb did not start (no display number on its -displayfd pipe)")
        self.env["DISPLAY"] = ":" + display.decode()

        if self.accessibility:
            dbus = need("dbus-daemon", "dbus")
            launcher = need("/usr/libexec/at-spi-bus-launcher", "at-spi2-core")
            process = self._spawn([dbus, "--session", "--nofork", "--nosyslog", "--print-address=1"],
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
        else:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"

        if self.window_manager:
            openbox = need("openbox", "openbox")
            self._spawn([openbox, "--sm-disable"], stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
            wait_for(self._window_manager_ready, "the window manager")

        # Libatspi and the X tools of this test process talk to this desktop.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = self.env[key]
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

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.processes.clear()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None

    # --- programs, input and the screen ---

    def start(self, argv, env=None, **kwargs):
        """Starts a program on this desktop; it is stopped with the desktop."""
        full_env = dict(self.env)
        full_env.update(env or {})
        process = subprocess.Popen(argv, env=full_env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def xdotool(self, *args):
        tool = need("xdotool", "xdotool")
        result = subprocess.run([tool, *map(str, args)], env=self.env, capture_output=True,
                                text=True, timeout=20)
        if result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, args))} failed: {result.stderr}")
        return result.stdout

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
        result = subprocess.run([grab, "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                                capture_output=True, timeout=30)
        if result.returncode != 0:
            raise AssertionError(f"screen grab failed: {result.stderr.decode(errors='replace')}")
        return Image(self.width, self.height, result.stdout)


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


class Image:
    """Packed 8-bit RGB pixels, row after row."""

    def __init__(self, width, height, data):
        if len(data) != width * height * 3:
            raise AssertionError(f"screen grab of {len(data)} bytes for {width}x{height}")
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, left, top, width, height):
        """The pixels of a rectangle as a set of (r, g, b)."""
        colours = set()
        for y in range(max(0, top), min(self.height, top + height)):
            row = (y * self.width) * 3
            for x in range(max(0, left), min(self.width, left + width)):
                i = row + x * 3
                colours.add(tuple(self.data[i:i + 3]))
        return colours

    def ink(self, left, top, width, height, gap=None, threshold=96):
        """Where the rectangle's ink is: the extent (left, top, width, height) of the pixels that
        stand out from its most common colour, its background, by more than `threshold` summed
        over the three channels. With `gap`, only the first run of ink from the left, which ends
        at `gap` columns of background (a menu entry's shortcut stands apart from its text).
        None when nothing stands out."""
        pixels = {}
        counts = {}
        for y in range(max(0, top), min(self.height, top + height)):
            for x in range(max(0, left), min(self.width, left + width)):
                colour = self.pixel(x, y)
                pixels[x, y] = colour
                counts[colour] = counts.get(colour, 0) + 1
        if not counts:
            return None
        background = max(counts, key=counts.get)
        inked = {p for p, c in pixels.items()
                 if sum(abs(a - b) for a, b in zip(c, background)) > threshold}
        if not inked:
            return None
        columns = sorted({x for x, _ in inked})
        if gap is not None:
            run = [columns[0]]
            for x in columns[1:]:
                if x - run[-1] > gap:
                    break
                run.append(x)
            inked = {(x, y) for x, y in inked if run[0] <= x <= run[-1]}
            columns = run
        rows = sorted({y for _, y in inked})
        return columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1

    def ink_lines(self, left, top, width, height, min_height=4):
        """The lines of text in a rectangle, top to bottom: the bands of rows with ink, parted by
        rows of background; bands thinner than `min_height` (a separator) are left out. Each as
        (left, top, width, height) of the band across the whole rectangle."""
        lines = []
        start = None
        for y in range(top, top + height + 1):
            inked = y < top + height and self.ink(left, y, width, 1) is not None
            if inked and start is None:
                start = y
            elif not inked and start is not None:
                if y - start >= min_height:
                    lines.append((left, start, width, y - start))
                start = None
        return lines

    def save_png(self, path):
        """Writes the image as a PNG (for a person to look at what a test saw)."""
        convert = need("convert", "imagemagick")
        subprocess.run([convert, "-size", f"{self.width}x{self.height}", "-depth", "8", "rgb:-",
                        path], input=self.data, check=True, timeout=30)
