"""A real screen reader on a test's desktop: Orca 43 speaking through speech-dispatcher, whose
speech is captured as text instead of sound.

    @reader_test
    def test_down_reads_the_next_ship(reader, game):
        said = reader.hear("Fighter; Blue to move.", lambda: game.press("Down"))
        assert said == ["United America: combo box.", "Longsword.", "Fighter; Blue to move."]

Orca runs as the dedicated unprivileged user READER_USER when the tests run as root, as a reader
runs in a user's session; run by any other user, the tests are unprivileged already and every
process below runs as that user. As root, which process runs as whom:

- the test process, the game, the X server and the window manager: the test's user (root);
- the session's buses (a session bus and, on it, the accessibility bus of at-spi2-core with its
  registry), speech-dispatcher and Orca: READER_USER. Both buses admit root by their policy, so
  the game and the test's own AT-SPI reads meet Orca there. A Reader therefore wants a desktop
  without buses of its own (READER_DESKTOP).

Orca allows one instance per user (it looks for other `orca` processes of its user), so each
Orca runs in a PID namespace of its own where it sees no other test's Orca; where the machine
cannot make one, the Orcas of parallel tests take turns through a lock instead.

What Orca said is read from speech-dispatcher's protocol log (LogLevel 5, a CustomLogFile
"protocol"): the SPEAK requests exactly as they reached the speech server, with a null audio
device behind it. Orca's own debug file (its "SPEECH OUTPUT: '...'" lines) must say the same;
`reader_test` checks that after every test.
"""

import fcntl
import html
import json
import os
import pwd
import re
import sys
import shutil
import signal
import subprocess
import tempfile
import time

from game import Game
from harness import Started, Unavailable, need, wait_for

READER_USER = "orvane-reader"

# The desktop a Reader is started on: an X server and a window manager; the buses are the
# reader's.
READER_DESKTOP = {"accessibility": False}

# How long the reader must stay silent after the words a test waits for before what it said counts
# as all of it. Orca hands the speech server what one event makes it say within a few
# milliseconds (the window's name and the focus that follows it, 0.05 s apart), and its first
# words come 0.05-0.2 s after a key; anything later lands in the next step, whose words a test
# checks as well.
SETTLE = 0.25


def _ends_with_the_turn(utterance):
    """the words that end the focus the game starts on: whose turn it is"""
    return utterance.endswith(" to move.")


_namespaces = None  # whether this machine gives a process a PID namespace of its own


def _can_unshare():
    global _namespaces
    if _namespaces is None:
        tool = shutil.which("unshare")
        _namespaces = bool(tool) and subprocess.run(
            [tool, "--pid", "--fork", "--mount-proc", "true"], capture_output=True,
            timeout=20).returncode == 0
    return _namespaces


def reader_account():
    """(uid, gid) of the account Orca runs as. As root: READER_USER, which the tests' set-up makes
    (make_reader_account). Run by anyone else, the tests are already unprivileged, and Orca runs
    as the user who runs them, as it would in that user's session."""
    if os.geteuid() != 0:
        return os.geteuid(), os.getegid()
    try:
        entry = pwd.getpwnam(READER_USER)
    except KeyError:
        raise Unavailable(f"there is no user {READER_USER!r} for Orca to run as: the set-up of the "
                          "reader's tests (ctest's e2e.reader.account) makes it") from None
    return entry.pw_uid, entry.pw_gid


def make_reader_account():
    """The reader's tests' set-up: makes READER_USER, a system user without a home, when the tests
    run as root and it is missing. CTest runs it once, before any of those tests."""
    if os.geteuid() != 0:
        return
    try:
        pwd.getpwnam(READER_USER)
        return
    except KeyError:
        pass
    useradd = need("useradd", "passwd")
    done = subprocess.run([useradd, "--system", "--no-create-home", "--home-dir", "/nonexistent",
                           "--shell", "/usr/sbin/nologin", READER_USER], capture_output=True,
                          text=True, timeout=30)
    if done.returncode != 0:
        raise Unavailable(f"could not make the user {READER_USER!r}: {done.stderr.strip()}")


def _session_bus_config(listen):
    # A session bus like the system's, that also admits root: the test and the game it starts
    # run as root on the reader's session.
    return f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>{listen}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="root"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


# speech-dispatcher: every request logged, speech synthesised by espeak-ng into ALSA's null
# device (no sound card, no sound server), no shutting down while the test runs.
_SPEECHD_CONF = """LogLevel 5
LogDir "{logdir}"
CustomLogFile "protocol" "{protocol}"
Timeout 0
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
DefaultRate 100
"""

# Orca's preferences: speech through speech-dispatcher; nothing else that talks (key echo, sounds,
# braille), so that what is captured is what Orca says about the program.
_ORCA_GENERAL = {
    "enableSpeech": True,
    "speechServerFactory": "orca.speechdispatcherfactory",
    "speechServerInfo": None,
    "enableBraille": False,
    "enableBrailleMonitor": False,
    "enableSound": False,
    "enableKeyEcho": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableEchoBySentence": False,
    "enableTutorialMessages": False,
    "firstStart": False,
}


class Reader(Started):
    """Orca and speech-dispatcher on a desktop, as READER_USER, with speech captured as text."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.home = None
        self.session_address = None
        self.address = None  # of the accessibility bus
        self.speechd_socket = None
        self.processes = []
        self._lock = None
        self.orca = None
        self.game_started = 0
        self.at_start = []

    # --- start and stop ---

    def _start(self):
        if self.desktop.accessibility:
            raise AssertionError("a Reader brings the session's buses itself: give the test a "
                                 "desktop without them (desktop_options = READER_DESKTOP)")
        dbus = need("dbus-daemon", "dbus-daemon")
        launcher = need("/usr/libexec/at-spi-bus-launcher", "at-spi2-core")
        speechd = need("speech-dispatcher", "speech-dispatcher")
        orca = need("orca", "orca")
        need("/usr/lib/speech-dispatcher-modules/sd_espeak-ng", "speech-dispatcher-espeak-ng")
        self.uid, self.gid = reader_account()
        self.user = pwd.getpwuid(self.uid).pw_name

        self.home = tempfile.mkdtemp(prefix="orvane-reader-")
        for sub in ("runtime", "config", "cache", "data", "orca", "speechd", "log"):
            os.mkdir(os.path.join(self.home, sub), 0o700)
        runtime = os.path.join(self.home, "runtime")
        self.protocol_log = os.path.join(self.home, "log", "protocol.log")
        self.debug_file = os.path.join(self.home, "log", "orca-debug.out")
        with open(os.path.join(self.home, "speechd", "speechd.conf"), "w") as f:
            f.write(_SPEECHD_CONF.format(logdir=os.path.join(self.home, "log"),
                                         protocol=self.protocol_log))
        # The modules' own configurations are the system's.
        os.symlink("/etc/speech-dispatcher/modules", os.path.join(self.home, "speechd", "modules"))
        with open(os.path.join(self.home, "orca", "user-settings.conf"), "w") as f:
            json.dump({"general": _ORCA_GENERAL, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"],
                                                "pronunciations": {}, "keybindings": {}}}}, f)
        session_config = os.path.join(self.home, "session-bus.conf")
        with open(session_config, "w") as f:
            f.write(_session_bus_config(f"unix:path={os.path.join(runtime, 'session-bus')}"))
        for root, dirs, files in os.walk(self.home):
            for name in dirs + files:
                os.lchown(os.path.join(root, name), self.uid, self.gid)
        os.chown(self.home, self.uid, self.gid)

        # The reader's session bus, and on it the accessibility bus as at-spi2-core makes it
        # (which admits root too); the registry daemon it starts runs as the reader as well.
        bus = self._spawn([dbus, "--nofork", "--nosyslog", "--print-address=1",
                           f"--config-file={session_config}"], stdout=subprocess.PIPE)
        self.session_address = bus.stdout.readline().decode().strip()
        if not self.session_address:
            raise Unavailable("the reader's session bus (dbus-daemon) did not start")
        self._spawn([launcher, "--launch-immediately", "--a11y=1", "--screen-reader=1"])
        self.address = wait_for(self._a11y_bus_address, "the reader's accessibility bus")

        self.speechd_socket = os.path.join(runtime, "speechd.sock")
        self._spawn([speechd, "--run-single", "--communication-method", "unix_socket",
                     "--socket-path", self.speechd_socket, "--config-dir",
                     os.path.join(self.home, "speechd"), "--timeout", "0",
                     "--pid-file", os.path.join(runtime, "speechd.pid")])
        wait_for(lambda: os.path.exists(self.speechd_socket), "speech-dispatcher's socket")

        # This process reads the game through the same buses as Orca.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.session_address
        os.environ["AT_SPI_BUS_ADDRESS"] = self.address
        argv = [orca, "--user-prefs", os.path.join(self.home, "orca"),
                "--debug-file", self.debug_file]
        if os.geteuid() == 0 and _can_unshare():
            # Made as root; Orca runs inside it as the reader.
            setpriv = need("setpriv", "util-linux")
            argv = [shutil.which("unshare"), "--pid", "--fork", "--mount-proc", "--kill-child",
                    setpriv, f"--reuid={self.uid}", f"--regid={self.gid}", "--clear-groups",
                    *argv]
            self.orca = self._spawn(argv, as_reader=False)
        else:
            # One Orca per user at a time: the lock is the user's own.
            lock = os.path.join(tempfile.gettempdir(), f"orvane-reader-{self.user}.lock")
            self._lock = open(lock, "w")
            wait_for(self._take_lock, "the other tests' screen readers to finish", timeout=600,
                     interval=0.5)
            self.orca = self._spawn(argv)
        # Orca says so once it is ready to follow the desktop.
        self.wait_said("Screen reader on.", timeout=60)

    def _a11y_bus_address(self):
        result = subprocess.run(
            ["dbus-send", f"--bus={self.session_address}", "--print-reply=literal",
             "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            capture_output=True, text=True, timeout=5)
        return result.stdout.strip() if result.returncode == 0 else None

    def _take_lock(self):
        try:
            fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False

    def session_env(self):
        """What a program needs to be on the reader's session: its buses and its display."""
        # Not AT_SPI_BUS_ADDRESS: Qt 6.4 connects to a bus named there but never registers the
        # program on it (it misses its own "enabled" signal); it asks the session bus instead.
        return {"DISPLAY": self.desktop.env["DISPLAY"],
                "DBUS_SESSION_BUS_ADDRESS": self.session_address}

    def _reader_env(self):
        runtime = os.path.join(self.home, "runtime")
        env = {
            "PATH": "/usr/sbin:/usr/bin:/sbin:/bin",
            "HOME": self.home,
            "USER": self.user,
            "LOGNAME": self.user,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "DISPLAY": self.desktop.env["DISPLAY"],
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            # Orca's own windows need not be on the bus it reads.
            "NO_AT_BRIDGE": "1",
        }
        if self.session_address:
            env.update(self.session_env())
        if self.speechd_socket:
            env["SPEECHD_ADDRESS"] = f"unix_socket:{self.speechd_socket}"
        return env

    def _spawn(self, argv, stdout=subprocess.DEVNULL, as_reader=True):
        kwargs = {}
        if as_reader and os.geteuid() == 0:
            kwargs = {"user": self.uid, "group": self.gid, "extra_groups": []}
        log = open(os.path.join(self.home, "log", os.path.basename(argv[0]) + ".stderr"), "ab")
        process = subprocess.Popen(argv, env=self._reader_env(), stdin=subprocess.DEVNULL,
                                   stdout=stdout, stderr=log, start_new_session=True,
                                   cwd=self.home, **kwargs)
        log.close()
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                # Orca waits for events in libatspi's own loop, where Python runs its signal
                # handler only once an event comes, so it is ended outright: what it wrote has
                # been read by then.
                stop = signal.SIGKILL if process is self.orca else signal.SIGTERM
                try:
                    os.killpg(process.pid, stop)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.processes.clear()
        if self._lock:
            self._lock.close()
            self._lock = None
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        if self.desktop.env:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        if self.home and not os.environ.get("ORVANE_KEEP_READER"):
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None

    # --- the game under the reader ---

    def start_game(self, env=None, exe=None):
        """Starts the game on the reader's session, with Orca already listening. What Orca says
        of it from then on is heard since the mark `game_started`."""
        self.game_started = self.mark()
        full = self.session_env()
        full.update(env or {})
        return Game(self.desktop, exe).start(env=full)

    # --- what was said ---

    def utterances(self):
        """Everything Orca has had spoken so far, in order, from the protocol log."""
        try:
            with open(self.protocol_log, "rb") as f:
                data = f.read()
        except OSError:
            return []
        return parse_protocol(data)

    def mark(self):
        return len(self.utterances())

    def spoken_since(self, mark):
        return self.utterances()[mark:]

    def wait_said(self, ending, since=0, timeout=20.0):
        """Waits until `ending` is said after the mark `since`: an utterance equal to it, or, when
        it is a function, one it accepts. Returns all that was said since."""
        said_it = ending if callable(ending) else (lambda utterance: utterance == ending)
        what = getattr(ending, "__doc__", None) if callable(ending) else repr(ending)

        def check():
            said = self.spoken_since(since)
            return said if any(said_it(u) for u in said) else None
        try:
            return wait_for(check, f"the screen reader to say {what or 'its words'}", timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}; it said {self.spoken_since(since)!r}") from None

    def first_words(self, since, settle=SETTLE, timeout=30.0):
        """What the reader says after the mark `since`, once it has begun and then said nothing
        more for `settle` seconds: for words a test cannot name in advance."""
        wait_for(lambda: self.spoken_since(since), "the screen reader to speak", timeout)
        return self.quiet(since, seconds=settle, timeout=timeout)

    def start_words(self, timeout=30.0):
        """What the reader says of the game as it starts: the window, then the control the focus
        starts on, through to whose turn it is."""
        return self.hear(_ends_with_the_turn, since=self.game_started, timeout=timeout)

    def quiet(self, since, seconds=SETTLE, timeout=20.0):
        """Waits until nothing new has been said for `seconds`; returns what was said since."""
        last = [len(self.utterances()), time.monotonic()]

        def settled():
            n = len(self.utterances())
            if n != last[0]:
                last[0], last[1] = n, time.monotonic()
                return None
            return time.monotonic() - last[1] >= seconds
        wait_for(settled, "the screen reader to fall silent", timeout, interval=0.02)
        return self.spoken_since(since)

    def hear(self, ending, action=None, since=None, settle=SETTLE, timeout=30.0):
        """What the reader says after `action()` (or since the mark `since`): all of it, once it
        has said `ending` (an utterance, or a function that accepts the last one expected) and
        then nothing more for `settle` seconds. A test names the words that end what it expects,
        so it waits for them and no longer; the settle catches whatever follows at once."""
        mark = self.mark() if since is None else since
        if action:
            action()
        self.wait_said(ending, since=mark, timeout=timeout)
        return self.quiet(mark, seconds=settle, timeout=timeout)

    def check_debug_file(self):
        """Orca's debug file says what reached the speech server, in the same order."""
        heard = self.utterances()

        # Orca writes its debug file in blocks, so its last lines may still be in its buffer; a
        # key (Shift: nothing to the game, nothing Orca says) makes it write more, which pushes
        # them out. Waiting for that is quicker than ending Orca, which takes seconds.
        def agrees():
            if self.debug_output()[:len(heard)] == heard:
                return True
            self.desktop.key("shift")
            return False
        try:
            wait_for(agrees, "Orca's debug file to say what the speech server heard", timeout=20,
                     interval=0.05)
        except AssertionError:
            raise AssertionError(f"Orca's debug file says {self.debug_output()!r}, the speech "
                                 f"server heard {heard!r}") from None

    def keep_logs(self, name):
        """Copies the speech log and Orca's debug file where a person looks after a failure."""
        artifacts = os.environ.get("E2E_ARTIFACTS")
        print(f"the screen reader said: {self.utterances()!r}", file=sys.stderr)
        if not artifacts or not self.home:
            return
        folder = os.path.join(artifacts, f"reader.{name}")
        os.makedirs(folder, exist_ok=True)
        for path in (self.protocol_log, self.debug_file):
            if os.path.exists(path):
                shutil.copy(path, folder)
        print(f"speech logs at the failure: {folder}", file=sys.stderr)

    def debug_output(self):
        """Orca's own account: the texts of its 'SPEECH OUTPUT:' lines."""
        try:
            with open(self.debug_file, "rb") as f:
                data = f.read().decode(errors="replace")
        except OSError:
            return []
        # "12:00:00.000000 - SPEECH OUTPUT: 'text'", mostly with the voice after it: {...} or
        # [{...}].
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?:\[?\{.*)?$", data, re.M)


def reader_test(test):
    """Makes `def test_x(reader, game)` an end-to-end test: Orca on a fresh desktop, the game
    started under it and what Orca first said of it in `reader.at_start`; afterwards Orca's debug
    file must agree with the speech log."""
    def run(desktop):
        with Reader(desktop) as reader:
            game = None
            try:
                game = reader.start_game()
                reader.at_start = reader.start_words()
                test(reader, game)
                reader.check_debug_file()
            except BaseException:
                reader.keep_logs(test.__name__)
                if game:
                    print("game's stderr:\n" + game.stderr(), file=sys.stderr)
                raise
    run.desktop_options = READER_DESKTOP
    run.__name__ = test.__name__
    run.__doc__ = test.__doc__
    return run


def parse_protocol(data):
    """The texts that reached the speech server, in order, from its protocol log (bytes).

    The log holds each chunk a client sent as `N:DATA:|chunk| (length)`. Joined per client, the
    chunks are the SSIP conversation: `SPEAK`, the message's lines, a lone `.` (a line of the
    message that starts with a dot has it doubled); CHAR and KEY speak a character or a key."""
    clients = {}
    out = []
    for m in _DATA_CHUNK.finditer(data):
        end = _chunk_end(data, m.end())
        if end is None:
            break  # the last chunk is still being written
        client = clients.setdefault(m.group(1), _SsipClient())
        out.extend(client.feed(data[m.end():end]))
    return out


# `N:DATA:|` opens a chunk; it runs to `| (length)` at the end of a line, length in bytes.
_DATA_CHUNK = re.compile(rb"\] speechd:\s+(\d+):DATA:\|")
_CHUNK_TAIL = re.compile(rb"\| \((\d+)\)\r?\n")


def _chunk_end(data, start):
    for tail in _CHUNK_TAIL.finditer(data, start):
        if tail.start() - start == int(tail.group(1)):
            return tail.start()
    return None


class _SsipClient:
    """One client's side of the conversation, fed chunk by chunk; yields what it had spoken."""

    def __init__(self):
        self.pending = b""
        self.body = None  # the lines of a SPEAK message while it comes in

    def feed(self, chunk):
        self.pending += chunk
        said = []
        while b"\r\n" in self.pending:
            line, self.pending = self.pending.split(b"\r\n", 1)
            if self.body is not None:
                if line == b".":
                    said.append(_plain(b"\n".join(self.body).decode(errors="replace")))
                    self.body = None
                else:
                    self.body.append(line[1:] if line.startswith(b"..") else line)
                continue
            command = line.decode(errors="replace")
            word, _, argument = command.partition(" ")
            if word.upper() == "SPEAK":
                self.body = []
            elif word.upper() in ("CHAR", "KEY") and argument:
                said.append(argument)
        return said


def _plain(ssml):
    # Orca sends SSML with a mark before every word; the words are what is said.
    text = re.sub(r"<[^>]*>", "", ssml)
    return html.unescape(text).strip()
