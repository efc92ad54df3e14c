"""One run of the program in a private X server, driven with xdotool.

A Session starts Xvfb on a display number nobody holds, starts the program on
it and waits for the main window. Leaving the session ends both processes and
removes the temporary folder, whatever happened inside; on a failure the last
screen and the program's output are kept in the artifacts folder first.
"""

import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

from xscreen import XScreen

MAIN_TITLE = "Движение цилиндра"
SCREEN_SIZE = (1280, 1024)
# Qt's defaults are 400 ms and 5 pixels; these keep clear of them.
DOUBLE_CLICK_INTERVAL = 0.6
DOUBLE_CLICK_DISTANCE = 8


class Failure(Exception):
    """The program did not behave as expected."""


class NotYet(Exception):
    """A condition that is polled for does not hold yet."""


def require(condition, reason):
    if not condition:
        raise NotYet(reason)


def check(condition, reason):
    if not condition:
        raise Failure(reason)


# The program under test: while it is watched, its end fails every wait at once.
_watched = None


def watch(process):
    global _watched
    _watched = process


def wait_until(what, probe, timeout=10.0, interval=0.05):
    """Calls probe until it returns without raising NotYet; gives its result."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return probe()
        except NotYet as e:
            reason = str(e)
        if _watched is not None and _watched.poll() is not None:
            raise Failure(f"the program ended with exit code {_watched.returncode} while waiting for {what}")
        if time.monotonic() > deadline:
            raise Failure(f"after {timeout:g} s still waiting for {what}: {reason}")
        time.sleep(interval)


def _die_with_parent():
    # The X server and the program must not outlive a driver that is killed.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _stop(process, grace=3.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def write_png(path, frame):
    """Saves a frame as an 8-bit RGB PNG."""
    raw = bytearray()
    for y in range(frame.top, frame.top + frame.height):
        bgrx = frame.row(y, frame.left, frame.left + frame.width).tobytes()
        rgb = bytearray(frame.width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
        raw += b"\0" + rgb

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", frame.width, frame.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) +
                chunk(b"IEND", b""))


class Window:
    def __init__(self, session, wid):
        self.session = session
        self.id = wid

    def geometry(self):
        """The client area on the screen. xwininfo, unlike xdotool, gives it right inside a window manager's
        frame too."""
        done = subprocess.run(["xwininfo", "-id", str(self.id)], env=self.session.env, capture_output=True,
                              text=True, timeout=15)
        if done.returncode != 0:
            raise Failure(f"xwininfo -id {self.id} failed: {done.stderr.strip()}")
        values = dict(line.strip().split(":", 1) for line in done.stdout.splitlines() if ":" in line)
        return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame_extents(self):
        """The window manager's frame as (left, right, top, bottom); zeros where there is none."""
        done = subprocess.run(["xprop", "-id", str(self.id), "_NET_FRAME_EXTENTS"], env=self.session.env,
                              capture_output=True, text=True, timeout=15)
        _, _, values = done.stdout.partition("=")
        numbers = [int(v) for v in values.replace(",", " ").split()]
        return tuple(numbers) if len(numbers) == 4 else (0, 0, 0, 0)

    def whole(self):
        """The window with its frame, as (x, y, width, height)."""
        x, y, w, h = self.geometry()
        left, right, top, bottom = self.frame_extents()
        return x - left, y - top, w + left + right, h + top + bottom

    def name(self):
        return self.session.xdo("getwindowname", self.id).rstrip("\n")


class Session:
    def __init__(self, program, artifacts=None, name="e2e", args=(), screen=SCREEN_SIZE, main_title=MAIN_TITLE,
                 program_env=None, window_manager=False):
        self.program = program
        # Openbox frames the windows, as on a desktop.
        self.window_manager = window_manager
        self.wm = None
        # Variables the program starts with beyond the session's own, such as its locale.
        self.program_env = dict(program_env or {})
        self.args = list(args)
        self.screen_size = screen
        self.main_title = main_title
        self.artifacts = artifacts
        self.name = name
        self.tmp = None
        self.xvfb = None
        self.app = None
        self.screen = None
        self.display = None
        self.env = None
        self.main = None
        self.home = None
        self.config = None
        self.pointer = None
        self.last_click = None

    # ---- lifetime --------------------------------------------------------

    def __enter__(self):
        try:
            self.tmp = tempfile.mkdtemp(prefix="cylflow-e2e-")
            self._start_xvfb()
            self.screen = XScreen(self.display)
            self.env = dict(os.environ, DISPLAY=f":{self.display}")
            if self.window_manager:
                self._start_window_manager()
            self.start_program()
        except BaseException:
            self._clean_up(failed=True)
            raise
        return self

    def __exit__(self, kind, value, traceback):
        self._clean_up(failed=kind is not None)
        return False

    def _start_xvfb(self):
        # Xvfb's own lock file decides who gets a display: a number that is
        # taken makes it exit at once, and the next number is tried.
        base = 300 + os.getpid() % 500
        for number in range(base, base + 60):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            log = open(os.path.join(self.tmp, f"xvfb-{number}.log"), "wb")
            ready_read, ready_write = os.pipe()
            try:
                process = subprocess.Popen(
                    ["Xvfb", f":{number}", "-screen", "0", "{}x{}x24".format(*self.screen_size), "-nolisten",
                     "tcp", "-displayfd", str(ready_write)],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=log, pass_fds=(ready_write,),
                    preexec_fn=_die_with_parent)
            finally:
                os.close(ready_write)
                log.close()
            # Xvfb writes the display number once it accepts connections.
            answer = b""
            deadline = time.monotonic() + 20
            try:
                while not answer.endswith(b"\n") and time.monotonic() < deadline:
                    readable, _, _ = select.select([ready_read], [], [], 0.2)
                    if readable:
                        piece = os.read(ready_read, 16)
                        if not piece:
                            break
                        answer += piece
            finally:
                os.close(ready_read)
            if answer.strip() == str(number).encode() and process.poll() is None:
                self.xvfb = process
                self.display = number
                return
            _stop(process)
        raise Failure("found no free X display number")

    def _start_window_manager(self):
        if shutil.which("openbox") is None:
            raise Failure("openbox is not installed")
        log = open(os.path.join(self.tmp, "openbox.log"), "wb")
        config = os.path.join(self.tmp, "wm-config")
        os.makedirs(config, exist_ok=True)
        self.wm = subprocess.Popen(["openbox"], env=dict(self.env, XDG_CONFIG_HOME=config), stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=log, preexec_fn=_die_with_parent)
        log.close()

        def managing():
            done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
                                  text=True, timeout=15)
            require("window id" in done.stdout, "no window manager on the root window yet")

        wait_until("openbox to manage the screen", managing)

    def start_program(self):
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        # The user's folders start empty, so that whatever the program leaves in them shows.
        self.home = os.path.join(self.tmp, "home")
        self.config = os.path.join(self.tmp, "config")
        os.makedirs(self.home, exist_ok=True)
        os.makedirs(self.config, exist_ok=True)
        env = dict(self.env, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime, HOME=self.home,
                   XDG_CONFIG_HOME=self.config, **self.program_env)
        self.app_log = os.path.join(self.tmp, "program.log")
        with open(self.app_log, "ab") as log:
            self.app = subprocess.Popen([self.program, *self.args], env=env, cwd=self.tmp,
                                        stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                        preexec_fn=_die_with_parent)
        watch(self.app)
        self.main = self.find_window(self.main_title)
        return self.main

    def restart_program(self, program_env):
        """Ends the program and starts it anew on the same screen with other variables of its own."""
        watch(None)
        _stop(self.app)
        self.wait_window_gone(self.main_title)
        self.program_env = dict(program_env)
        self.last_click = None
        return self.start_program()

    def _clean_up(self, failed):
        try:
            if failed and self.artifacts:
                self._keep_artifacts()
        finally:
            watch(None)
            _stop(self.app)
            _stop(self.wm)
            if self.screen:
                self.screen.close()
            _stop(self.xvfb)
            if self.tmp:
                shutil.rmtree(self.tmp, ignore_errors=True)

    def _keep_artifacts(self):
        os.makedirs(self.artifacts, exist_ok=True)
        stem = os.path.join(self.artifacts, self.name)
        try:
            if self.screen and self.xvfb and self.xvfb.poll() is None:
                write_png(stem + "-screen.png", self.screen.grab())
        except Exception as e:  # the failure itself matters more than its picture
            print(f"could not keep the screen: {e}")
        if self.tmp and os.path.exists(os.path.join(self.tmp, "program.log")):
            shutil.copy(os.path.join(self.tmp, "program.log"), stem + "-program.log")
        print(f"kept the last screen and the program output as {stem}-*")

    # ---- xdotool ---------------------------------------------------------

    def xdo(self, *args, timeout=15):
        try:
            done = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"xdotool {' '.join(map(str, args))} did not finish within {timeout} s")
        if done.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))} failed: {done.stderr.strip()}")
        return done.stdout

    def find_window(self, name_pattern, timeout=20):
        """The first visible window whose name matches, waiting for it to appear."""
        def shown():
            found = self.visible_windows(name_pattern)
            require(found, "there is none")
            return Window(self, found[0])

        return wait_until(f"a window named like {name_pattern!r}", shown, timeout=timeout, interval=0.1)

    def wait_focus(self, window, timeout=10):
        """Waits until the keyboard goes to window, so that no typed key reaches the one before it."""
        wait_until(f"the keyboard to reach window {window.id}",
                   lambda: require(self.xdo_lines("getwindowfocus") == [str(window.id)], "it has not"), timeout)

    def xdo_lines(self, *args):
        """The words xdotool prints; a search that finds nothing gives none."""
        done = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                              timeout=15)
        return done.stdout.split()

    def visible_windows(self, name_pattern):
        return self.xdo_lines("search", "--onlyvisible", "--name", name_pattern)

    def window(self, wid):
        return Window(self, wid)

    def wait_window_gone(self, name_pattern, timeout=10):
        wait_until(f"the window {name_pattern!r} to close",
                   lambda: require(not self.visible_windows(name_pattern), "it is still shown"), timeout)

    def move(self, x, y):
        self.xdo("mousemove", x, y)
        self.pointer = (x, y)

    def click(self, button=1):
        self._keep_from_double_click(button)
        self.xdo("click", button)

    def click_then_move(self, x, y, button=1):
        """A click where the pointer is and a move right after it, in one go."""
        self._keep_from_double_click(button)
        self.xdo("click", button, "mousemove", x, y)
        self.pointer = (x, y)

    def _keep_from_double_click(self, button):
        # Qt takes a second press of the same button near the first and soon
        # after it for a double click, and the program ignores such a press.
        if self.last_click is not None and self.pointer is not None:
            (x0, y0), last_button, when = self.last_click
            x, y = self.pointer
            if button == last_button and max(abs(x - x0), abs(y - y0)) <= DOUBLE_CLICK_DISTANCE:
                time.sleep(max(0.0, when + DOUBLE_CLICK_INTERVAL - time.monotonic()))
        self.last_click = (self.pointer, button, time.monotonic())

    def key(self, *keys):
        self.xdo("key", "--delay", 40, *keys)

    def type(self, text):
        self.xdo("type", "--delay", 40, text)

    # ---- the screen ------------------------------------------------------

    def grab(self, rect=None):
        return self.screen.grab(*rect) if rect else self.screen.grab()
