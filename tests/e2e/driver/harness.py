"""What every end-to-end harness here needs, whatever the desktop: the tools of the machine, waits
on conditions, the programs a test starts and stops, an X server of its own, the built game's
program and its desktop id, and pictures of the screen.

desktop.py (an X desktop with a window manager and the accessibility bus) and
wayland/compositor.py (weston) are built on it.
"""

import os
import shutil
import signal
import subprocess
import time


class Unavailable(RuntimeError):
    """The machine lacks something the test needs. Tests fail on it with this message; they never
    skip, so that a machine without the tools cannot pass for a machine where the game works."""


class Ended(AssertionError):
    """A program that a wait depends on has ended: no use waiting on."""


def need(program, package):
    """The path of a program of the machine; Unavailable, naming its Debian package, without it."""
    runnable = os.path.isabs(program) and os.access(program, os.X_OK)
    path = shutil.which(program) or (program if runnable else None)
    if not path:
        raise Unavailable(f"{program} not found: install the Debian package {package} "
                          f"(bash scripts/dev.sh test installs it)")
    return path


def wait_for(condition, what, timeout=30.0, interval=0.05):
    """Polls until condition() returns something true and returns it; fails naming `what`. An
    error of the condition counts as not yet (a window or accessible object that is not there
    yet), but Ended fails at once."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Ended:
            raise
        except Exception as error:
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def game_program():
    """The built game's program, as CTest names it in ORVANE_EXE."""
    exe = os.environ.get("ORVANE_EXE")
    if not exe or not os.access(exe, os.X_OK):
        raise Unavailable(f"the game's program is not built: ORVANE_EXE={exe!r}")
    return exe


def desktop_id():
    """The id the game's window carries on a desktop (Wayland app_id, X window class), as CTest
    names it in ORVANE_APP_ID."""
    app_id = os.environ.get("ORVANE_APP_ID")
    if not app_id:
        raise Unavailable("ORVANE_APP_ID is not set: run the test through CTest")
    return app_id


def artifacts(what):
    """Where a failed test keeps `what` (a file or folder name) for a person to look at, under
    E2E_ARTIFACTS and the test's own name; None when there is no such place."""
    folder = os.environ.get("E2E_ARTIFACTS")
    if not folder:
        return None
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, f"{os.environ.get('E2E_TEST', 'e2e')}{what}")


def exit_status(process, timeout):
    """The exit status once the program has ended; fails if it goes on running."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"the game is still running after {timeout:.0f} s") from None


def read_text(path):
    """A program's log as text; empty while there is none."""
    try:
        with open(path, "rb") as f:
            return f.read().decode(errors="replace")
    except OSError:
        return ""


class Started:
    """Something a test brings up on entering and takes down on leaving (`_start`, `close`); a
    start that fails half-way takes down what it had brought up."""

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


class Processes:
    """The programs a test starts, stopped together at its end. Each runs in a session of its own,
    so that whatever it starts in turn goes with it."""

    def __init__(self):
        self.running = []

    def start(self, argv, env, **kwargs):
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=env, start_new_session=True, **kwargs)
        self.running.append(process)
        return process

    def stop_all(self):
        """Ends every program, the last started first, each once the one started after it has
        gone: a server taken down under its clients makes them report its loss (weston's "XIO:
        fatal IO error ... on X server" when its X server goes first), which reads like the
        cause of a failure that happened before."""
        for process in reversed(self.running):
            stop(process, timeout=5)
        self.running.clear()


def how_it_ended(process):
    """'running', 'exited with status N' or 'killed by signal NAME', for a failure's report."""
    code = process.poll()
    if code is None:
        return "running"
    if code < 0:
        try:
            return f"killed by signal {signal.Signals(-code).name}"
        except ValueError:
            return f"killed by signal {-code}"
    return f"exited with status {code}"


def _signal(process, number):
    if process.poll() is None:
        try:
            os.killpg(process.pid, number)
        except ProcessLookupError:
            pass


def stop(process, timeout=10):
    """Ends one program started by Processes: asked first, killed if it will not go."""
    _signal(process, signal.SIGTERM)
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        _signal(process, signal.SIGKILL)
        process.wait()


def start_xvfb(processes, env, width, height, log=None):
    """An X server of the test's own, with XTest for real input; its display name (":N"). The
    server picks a free display itself and says which on a pipe, so tests never share one. What
    it says goes to the file `log` (an open file), if given."""
    xvfb = need("Xvfb", "xvfb")
    read_end, write_end = os.pipe()
    processes.start([xvfb, "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                     "-nolisten", "tcp", "-noreset", "+extension", "XTEST"],
                    env, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                    stderr=log or subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        display = pipe.readline().strip()
    if not display:
        raise Unavailable("Xvfb did not start (no display number on its -displayfd pipe)")
    return ":" + display.decode()


def xdotool(env, *args):
    """Runs xdotool on the display that `env` names (XTest input, window searches) and returns
    what it printed; fails with what it said when it fails (a search that finds nothing too)."""
    tool = need("xdotool", "xdotool")
    result = subprocess.run([tool, *map(str, args)], env=env, capture_output=True, text=True,
                            timeout=20)
    if result.returncode != 0:
        raise AssertionError(f"xdotool {' '.join(map(str, args))} failed: {result.stderr}")
    return result.stdout


def rgb_image(argv, width, height, env=None):
    """The picture that a command writes as packed 8-bit RGB on its output, as an Image."""
    result = subprocess.run(argv, env=env, capture_output=True, timeout=30)
    if result.returncode != 0:
        raise AssertionError(f"{os.path.basename(argv[0])} made no picture: "
                             f"{result.stderr.decode(errors='replace')}")
    return Image(width, height, result.stdout)


class Image:
    """Packed 8-bit RGB pixels, row after row."""

    def __init__(self, width, height, data):
        if len(data) != width * height * 3:
            raise AssertionError(f"a picture of {len(data)} bytes for {width}x{height}")
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        """(r, g, b) of a pixel; None outside the picture."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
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
