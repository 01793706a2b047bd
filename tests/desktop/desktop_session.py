"""A private X session for the desktop tests: a virtual screen with a window manager, an XEmbed
tray at one edge, and the application from a bundle whose power-log command prints what the test
writes into a named pipe, when the test writes it. Windows are found with xdotool, xwininfo and
xprop, input is sent with xdotool, and the screen is read with ImageMagick's import."""

import json
import os
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from dataclasses import dataclass

TOOLS = ("Xvfb", "openbox", "trayer", "xdotool", "xwininfo", "xprop", "import")
# Every wait polls at this interval until its deadline.
POLL_SECONDS = 0.1
# Deadlines for what the application does at once; generous, since the sanitizer builds start
# slowly and the suite runs beside other tests.
START_SECONDS = 30
ACT_SECONDS = 10
TRAY_HEIGHT = 24
DOUBLE_CLICK_SECONDS = 0.5
# The X window role of the menu window; the dashboard, with the same title, has its own, and the
# tray icon's context menu none.
MENU_ROLE = "menu"
DASHBOARD_ROLE = "dashboard"


class Failure(Exception):
    """A check that did not hold; the message says what was seen instead."""


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


@dataclass(frozen=True)
class Rect:
    """A rectangle on the screen in pixels; `right` and `bottom` lie just outside it."""

    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def center(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    def contains(self, other):
        return (self.x <= other.x and self.y <= other.y and other.right <= self.right
                and other.bottom <= self.bottom)

    def intersects(self, other):
        return (self.x < other.right and other.x < self.right and self.y < other.bottom
                and other.y < self.bottom)

    def __str__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


# The screen a session has unless its case asks for another.
SCREEN = Rect(0, 0, 1024, 768)


@dataclass(frozen=True)
class Window:
    id: int
    title: str
    role: str
    rect: Rect
    # Placed by the application itself, as popups and menus are, rather than framed and placed
    # by the window manager.
    override_redirect: bool


def wait_for(what, probe, seconds):
    """Polls `probe` until it returns neither None nor False and returns that value; fails with
    `what` when `seconds` pass first."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value is not None and value is not False:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not so within {seconds} s")
        time.sleep(POLL_SECONDS)


def holds_for(probe, seconds):
    """Whether `probe` stays true for `seconds`, polling; for what must not happen after an
    action (a window that must not come back)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not probe():
            return False
        time.sleep(POLL_SECONDS)
    return probe()


def selection_owner(display, selection):
    """The window that owns `selection` on the X display `display` (0 for none). No command-line
    tool tells this, so it asks the server itself with two requests of the core protocol."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.connect(f"/tmp/.X11-unix/X{display}")

        def receive(size):
            data = b""
            while len(data) < size:
                chunk = connection.recv(size - len(data))
                if not chunk:
                    raise Failure(f"the X server on :{display} closed the connection")
                data += chunk
            return data

        # Connection set-up, little-endian, protocol 11.0, no authorisation.
        connection.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        status, _, _, _, length = struct.unpack("<BBHHH", receive(8))
        receive(4 * length)
        if status != 1:
            raise Failure(f"the X server on :{display} refused the connection")
        name = selection.encode()
        padding = -len(name) % 4
        intern_atom = struct.pack("<BBHHxx", 16, 0, 2 + (len(name) + padding) // 4, len(name))
        connection.sendall(intern_atom + name + b"\0" * padding)
        reply = receive(32)
        if reply[0] != 1:
            raise Failure(f"the X server on :{display} could not name {selection}")
        (atom,) = struct.unpack_from("<I", reply, 8)
        connection.sendall(struct.pack("<BxHI", 23, 2, atom))
        reply = receive(32)
        if reply[0] != 1:
            raise Failure(f"the X server on :{display} did not tell the owner of {selection}")
        (owner,) = struct.unpack_from("<I", reply, 8)
        return owner


class Screenshot:
    """One picture of the whole screen, 8-bit RGB."""

    def __init__(self, ppm):
        # import writes binary PPM: "P6", width, height, 255, each followed by one whitespace.
        fields = ppm.split(maxsplit=4)
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("import wrote no 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = fields[4][: 3 * self.width * self.height]

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset : offset + 3])

    def count(self, rect, matches):
        """How many pixels within `rect` satisfy `matches(pixel)`."""
        return sum(1 for y in range(rect.y, rect.bottom) for x in range(rect.x, rect.right)
                   if matches(self.pixel(x, y)))

    def bounds(self, rect, matches):
        """The smallest rectangle around the pixels within `rect` that satisfy `matches`, or
        None."""
        found = [(x, y) for y in range(rect.y, rect.bottom) for x in range(rect.x, rect.right)
                 if matches(self.pixel(x, y))]
        if not found:
            return None
        xs = [x for x, _ in found]
        ys = [y for _, y in found]
        return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)

    def region(self, rect):
        """The pixels within `rect`, row by row."""
        row = 3 * self.width
        return b"".join(self.pixels[y * row + 3 * rect.x : y * row + 3 * rect.right]
                        for y in range(rect.y, rect.bottom))

    def save_png(self, path):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        row = 3 * self.width
        # Each row of the image data starts with its filter type, 0 (none).
        rows = b"".join(b"\0" + self.pixels[y * row : (y + 1) * row] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                       + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


class Session:
    """A private X session on a screen of `screen`'s size with the window manager running; the
    tray and the application start when the test asks. Everything started in it carries a mark in
    its environment, so that on leaving every process of the session ends, also one the
    application left behind."""

    def __init__(self, bundle, power_log, screenshots, name, screen=SCREEN):
        self.screen = screen
        self.bundle = bundle
        self.power_log = power_log
        self.screenshots = screenshots
        self.name = name
        self.folder = tempfile.mkdtemp(prefix="dormiscope-desktop-")
        self.log_pipe = os.path.join(self.folder, "power-log")
        os.mkfifo(self.log_pipe)
        self.mark = f"DORMISCOPE_DESKTOP_SESSION={self.folder}"
        self.processes = []
        self.app = None
        self.last_click = None
        self.display = None

    def __enter__(self):
        try:
            self._start_display()
            openbox_config = os.path.join(os.path.dirname(__file__), "openbox.xml")
            self._spawn("openbox", ["openbox", "--config-file", openbox_config, "--sm-disable"])
            wait_for("the window manager runs", lambda: "window id" in self._root_property(
                "_NET_SUPPORTING_WM_CHECK"), START_SECONDS)
        except BaseException:
            self.print_logs()
            self.close()
            raise
        return self

    def __exit__(self, kind, value, traceback):
        try:
            if kind is not None:
                self.print_logs()
                if self.display is not None:
                    self.screenshot("failed")
        finally:
            self.close()
        return False

    def print_logs(self):
        """Prints what each process of the session printed, for a case that failed."""
        for name in sorted(os.listdir(self.folder)):
            if name.endswith(".log"):
                text = self.log(name[: -len(".log")])
                print(f"--- {name}:\n{text}" if text else f"--- {name}: nothing", file=sys.stderr)

    # Processes

    def _environment(self, **extra):
        home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "runtime")
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        environment = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "en_US.UTF-8",
            "TZ": "Europe/Berlin",
            # No D-Bus at all: the tray is the XEmbed one, and the live status is unknown.
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.folder}/no-session-bus",
            "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={self.folder}/no-system-bus",
            "NO_AT_BRIDGE": "1",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                environment[name] = os.environ[name]
        if self.display is not None:
            environment["DISPLAY"] = f":{self.display}"
        key, value = self.mark.split("=", 1)
        environment[key] = value
        environment.update(extra)
        return environment

    def _spawn(self, name, command, pass_fds=(), **extra):
        with open(os.path.join(self.folder, f"{name}.log"), "wb") as log:
            process = subprocess.Popen(command, env=self._environment(**extra),
                                       stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, pass_fds=pass_fds)
        self.processes.append(process)
        return process

    def _start_display(self):
        # Xvfb picks a free display and writes its number to the pipe once it accepts clients.
        # It never resets: by default the server resets when its last client leaves, and drops
        # the clients still connecting then, such as the window manager that starts while a
        # check of the screen ends.
        read_end, write_end = os.pipe()
        try:
            self._spawn("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 f"{self.screen.width}x{self.screen.height}x24", "-nolisten", "tcp",
                                 "-noreset"],
                        pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + START_SECONDS
            while not number.endswith(b"\n"):
                if not select.select([read_end], [], [], max(0, deadline - time.monotonic()))[0]:
                    raise Failure(f"Xvfb named no display within {START_SECONDS} s")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise Failure(f"Xvfb ended: {self.log('Xvfb')}")
                number += chunk
            self.display = int(number)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def log(self, name):
        """What a process of the session printed."""
        with open(os.path.join(self.folder, f"{name}.log"), errors="replace") as file:
            return file.read().strip()

    def marked_processes(self):
        """The live processes of this session as (pid, program name); ended ones that wait for
        their parent count as gone."""
        found = []
        mark = self.mark.encode() + b"\0"
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as file:
                    if mark not in file.read():
                        continue
                with open(f"/proc/{entry}/cmdline", "rb") as file:
                    program = os.path.basename(file.read().split(b"\0")[0].decode())
            except OSError:
                continue
            found.append((int(entry), program))
        return found

    def helpers(self):
        """The pids of the running helpers (dormiscope-read) of this session."""
        return [pid for pid, program in self.marked_processes() if program == "dormiscope-read"]

    def started_by_app(self):
        """The live processes of this session that the session did not start itself, such as the
        helper and its power-log command, as (pid, program name)."""
        own = {process.pid for process in self.processes}
        return [(pid, program) for pid, program in self.marked_processes() if pid not in own]

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for pid, _ in self.marked_processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.folder, ignore_errors=True)

    # The tray and the application

    def start_tray(self, edge):
        """Starts the tray as a panel along the top or bottom edge, its icons at the right, and
        waits until it takes icons."""
        self._spawn("trayer", [
            "trayer", "--edge", edge, "--align", "right", "--widthtype", "request",
            "--height", str(TRAY_HEIGHT), "--SetDockType", "true", "--SetPartialStrut", "true"])
        wait_for("the tray takes icons",
                 lambda: selection_owner(self.display, "_NET_SYSTEM_TRAY_S0") != 0,
                 START_SECONDS)

    def start_app(self, **environment):
        """Starts the application, with `environment` added to the session's (a language, say)."""
        self.app = self._spawn("Dormiscope",
                               [os.path.join(self.bundle, "Contents/MacOS/Dormiscope")],
                               QT_QPA_PLATFORM="xcb", DORMISCOPE_FIXTURE_LOG=self.log_pipe,
                               **environment)

    def autostart_entry(self):
        """Where the application writes its autostart entry when "Open at Login" is turned on."""
        return os.path.join(self._environment()["XDG_CONFIG_HOME"], "autostart",
                            "org.dormiscope.Dormiscope.desktop")

    def start_system_bus(self, template, parameters, name):
        """Starts a message bus of the session's own to stand for the system bus, with
        python-dbusmock's `template` (a file) on it, given `parameters`, and waits until the mock
        owns `name`. Returns the bus's address, for DBUS_SYSTEM_BUS_ADDRESS."""
        address = f"unix:path={os.path.join(self.folder, 'system-bus')}"

        def owned(bus_name):
            reply = self._run(["dbus-send", f"--bus={address}", "--print-reply",
                               "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus.NameHasOwner", f"string:{bus_name}"])
            return "boolean true" in reply

        self._spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", f"--address={address}"])
        wait_for("the system bus listens", lambda: owned("org.freedesktop.DBus"), START_SECONDS)
        # python-dbusmock comes with the system's Python, where Debian installs it.
        self._spawn("dbusmock", ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
                                 template, "--parameters", json.dumps(parameters)],
                    DBUS_SYSTEM_BUS_ADDRESS=address)
        wait_for(f"the mock owns {name}", lambda: owned(name), START_SECONDS)
        return address

    def wait_for_read(self):
        """The pid of the helper, once the application's log read has started; the read waits
        for `finish_read`."""
        return wait_for("the application starts a log read",
                        lambda: next(iter(self.helpers()), None), START_SECONDS)

    def finish_read(self, helper):
        """Hands the power log to the running read and waits until its helper `helper` has ended
        and the application has collected it."""
        def open_pipe():
            try:
                return os.open(self.log_pipe, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:  # ENXIO: the power-log command has not opened it yet
                return None

        pipe = wait_for("the power-log command opens the log", open_pipe, START_SECONDS)
        try:
            os.set_blocking(pipe, True)
            with open(self.power_log, "rb") as file:
                os.write(pipe, file.read())
        finally:
            os.close(pipe)
        wait_for("the helper ends", lambda: not os.path.exists(f"/proc/{helper}"), START_SECONDS)

    def read_log(self):
        """Lets the application's launch read take the power log at once, and waits for it to
        end."""
        self.finish_read(self.wait_for_read())

    def wait_for_exit(self, seconds, after):
        """The application's exit status; fails when it still runs `seconds` `after` what."""
        try:
            return self.app.wait(seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"the application still runs {seconds} s {after}") from None

    # Windows

    def _root_property(self, name):
        return self._run(["xprop", "-root", name])

    def _run(self, command, check=False):
        result = subprocess.run(command, env=self._environment(), capture_output=True, text=True)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout if result.returncode == 0 else ""

    def _window(self, id):
        info = {}
        for line in self._run(["xwininfo", "-id", str(id)]).splitlines():
            key, _, value = line.strip().partition(": ")
            info[key] = value.strip()
        if info.get("Map State") != "IsViewable":
            return None
        # Lines such as 'WM_NAME(UTF8_STRING) = "Dormiscope"', or 'WM_WINDOW_ROLE:  not found.'
        texts = {}
        for line in self._run(["xprop", "-id", str(id), "WM_NAME", "WM_WINDOW_ROLE"]).splitlines():
            name, found, value = line.partition(" = ")
            if found:
                texts[name.partition("(")[0]] = value.strip().strip('"')
        return Window(
            id=id,
            title=texts.get("WM_NAME", ""),
            role=texts.get("WM_WINDOW_ROLE", ""),
            rect=Rect(int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                      int(info["Width"]), int(info["Height"])),
            override_redirect=info.get("Override Redirect State") == "yes")

    def work_area(self):
        """The screen less the panels' struts, as the window manager tells it."""
        values = self._root_property("_NET_WORKAREA").partition(" = ")[2].split(",")
        if len(values) < 4:
            return self.screen
        return Rect(*(int(value) for value in values[:4]))

    def framed(self, window):
        """The rectangle of `window` with the frame the window manager put around it."""
        extents = self._run(["xprop", "-id", str(window.id), "_NET_FRAME_EXTENTS"])
        values = extents.partition(" = ")[2].split(",")
        if len(values) != 4:
            return window.rect
        left, right, top, bottom = (int(value) for value in values)
        return Rect(window.rect.x - left, window.rect.y - top, window.rect.width + left + right,
                    window.rect.height + top + bottom)

    def _visible(self, *criteria):
        ids = self._run(["xdotool", "search", "--onlyvisible", *criteria]).split()
        return [window for window in map(self._window, map(int, ids)) if window]

    def tray_panel(self):
        panels = self._visible("--classname", "^panel$")
        return panels[0] if panels else None

    def _app_windows_and_icon(self):
        """The application's shown windows other than its tray icon, and the icon when it shows
        in the tray."""
        panel = self.tray_panel()
        windows = self._visible("--class", "^Dormiscope$")
        icon = next((window for window in windows
                     if panel and panel.rect.contains(window.rect)), None)
        return [window for window in windows if window != icon], icon

    def tray_icon(self):
        return self._app_windows_and_icon()[1]

    def menu_window(self):
        """The menu window while it is shown, as a popup or an ordinary window."""
        return next((window for window in self._app_windows_and_icon()[0]
                     if window.role == MENU_ROLE), None)

    def window_titled(self, title):
        """The application's shown window whose title is `title`, or None."""
        return next((window for window in self._app_windows_and_icon()[0]
                     if window.title == title), None)

    def dashboard(self):
        """The dashboard window while it is shown."""
        return next((window for window in self._app_windows_and_icon()[0]
                     if window.role == DASHBOARD_ROLE), None)

    def context_menu(self):
        return next((window for window in self._app_windows_and_icon()[0]
                     if window.override_redirect and window.title == ""), None)

    def wait_for_icon(self):
        return wait_for("the icon shows in the tray", self.tray_icon, START_SECONDS)

    def wait_for_menu_window(self):
        return wait_for("the menu window opens", self.menu_window, ACT_SECONDS)

    def wait_for_menu_window_closed(self):
        wait_for("the menu window closes", lambda: self.menu_window() is None, ACT_SECONDS)

    # Input and pictures

    def click(self, x, y, button=1, soon=False):
        # Two clicks at one place within the double-click interval (Qt's default is 400 ms) make
        # a double click, which the tray icon takes as one click: separate clicks come as far
        # apart as a user's would, unless the test wants the second `soon`.
        if self.last_click and self.last_click[0] == (x, y, button) and not soon:
            time.sleep(max(0, self.last_click[1] + DOUBLE_CLICK_SECONDS - time.monotonic()))
        self._run(["xdotool", "mousemove", str(x), str(y), "click", str(button)],
                  check=True)
        self.last_click = ((x, y, button), time.monotonic())

    def click_window(self, window, button=1, soon=False):
        self.click(*window.rect.center, button=button, soon=soon)

    def move_pointer(self, x, y):
        self._run(["xdotool", "mousemove", str(x), str(y)], check=True)

    def focus(self, window):
        """Has the window manager give `window` the keyboard focus, as a click on it would."""
        self._run(["xdotool", "windowactivate", str(window.id)], check=True)
        wait_for(f"the window at {window.rect} has the focus",
                 lambda: self._run(["xdotool", "getwindowfocus"]).strip() == str(window.id),
                 ACT_SECONDS)

    def key(self, *keys):
        """Presses each of `keys` in turn, such as "Tab" or "ctrl+q"."""
        self._run(["xdotool", "key", "--clearmodifiers", *keys], check=True)

    def grab(self):
        result = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"],
                                env=self._environment(), capture_output=True)
        if result.returncode != 0:
            raise Failure(f"import failed: {result.stderr.decode(errors='replace').strip()}")
        return Screenshot(result.stdout)

    def settled_grab(self, rect):
        """A picture of the screen once `rect` shows something other than one colour, and the
        same in two pictures in a row: a window just shown may not be drawn yet."""
        previous = b""

        def settled():
            nonlocal previous
            picture = self.grab()
            pixels = picture.region(rect)
            drawn = pixels != pixels[:3] * (len(pixels) // 3) and pixels == previous
            previous = pixels
            return picture if drawn else None

        return wait_for(f"the screen at {rect} settles", settled, ACT_SECONDS)

    def screenshot(self, moment=None):
        """Saves a picture of the screen as <case>.png (or <case>-<moment>.png) among the
        screenshots, and returns it."""
        picture = self.grab()
        suffix = f"-{moment}" if moment else ""
        os.makedirs(self.screenshots, exist_ok=True)
        picture.save_png(os.path.join(self.screenshots, f"{self.name}{suffix}.png"))
        return picture
