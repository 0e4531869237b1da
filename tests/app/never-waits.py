#!/usr/bin/python3
"""never-waits.py ORBALON STALLFS MESSAGE_RECORDER

The real program against what does not answer, read through the accessibility bus as a screen
reader would. First a player window that takes every connection and never answers: ten strip
clicks and ten position refreshes, with the window asked for a control's name after each. Then
the collection on a stallfs view whose first album stops answering while a track of it is
selected and the whole album asked for: the other artist is chosen and shown, and the window is
closed. How long each answer took is printed; what is checked is that each came before the bus
gave up (2 s), that the window went once closed, and that the program ended once the view
answered again (no process can end while one of its threads waits on a file system that has
taken its request). Run by screen-reader.sh, on the X server in DISPLAY and a session bus of its
own."""

import ctypes
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from a11y import (Atspi, GLib, Recorder, Window, check, failures, key, program_environment,
                  report, wait_for)

# An answer slower than this counts as none: far above what a window that never waits needs,
# far below the five seconds a command to a hung player took when the window waited for it.
BUS_TIMEOUT_MS = 2000
# Closing waits this long for the window, and then the program, at most before it counts as
# hanging.
EXIT_WAIT_S = 10

MPEG1_128_44100 = b"\xff\xfb\x90\x00"

ALBUMS = {
    "Алиса/Альбомы/1987 - Энергия": ["01 - Ко мне.mp3", "02 - Тишина.mp3"],
    "Кино/Альбомы/1988 - Группа крови": ["01 - Группа крови.mp3"],
}
STALLED = "Алиса/Альбомы/1987 - Энергия"


def make_collection(root):
    for album, tracks in ALBUMS.items():
        folder = root / album
        folder.mkdir(parents=True)
        for name in tracks:
            (folder / name).write_bytes(MPEG1_128_44100 + b"\x00" * 400)


class HungPlayer:
    """A window of the player's class that takes every connection and never answers."""

    def __init__(self, run_folder):
        windows = run_folder / "orbalon-windows"
        windows.mkdir(mode=0o700, exist_ok=True)
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(str(windows / "Winamp v1.x"))
        self.server.listen(64)
        self.held = []
        threading.Thread(target=self._take, daemon=True).start()

    def _take(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            self.held.append(connection)

    def close(self):
        self.server.close()
        for connection in self.held:
            connection.close()


def timed_name(window, control):
    """The control's name and how long the bus took for it; None when it did not answer."""
    start = time.monotonic()
    try:
        name = window.name(control)
    except GLib.Error as error:
        print(f"  no answer for {control}: {error.message}")
        return None, time.monotonic() - start
    return name, time.monotonic() - start


def answered(what, window, times):
    name, took = timed_name(window, "YearLabel")
    times.append(took)
    if name is None:
        failures.append(what)
        print(f"FAIL {what}: the window did not answer")


def click_cell(window_id, cell):
    # Strip cells: the strip sits at (224, 361); cell n centres at 16 + 30 (n - 1), at y 19.
    subprocess.run(["xdotool", "mousemove", "--window", window_id, str(224 + 16 + 30 * (cell - 1)),
                    str(361 + 19), "click", "1"], check=True)


def close_window(window_id):
    """Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW)."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window_id)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, int(window_id), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def window_exists(window_id):
    return subprocess.run(["xdotool", "getwindowname", window_id], capture_output=True).returncode == 0


class Program:
    """The program in a program folder of its own, its window found on the bus and on X."""

    def __init__(self, root, orbalon, main, env):
        self.folder = root / "program"
        self.folder.mkdir()
        player = self.folder / "player.sh"
        player.write_text("#!/bin/sh\nexit 0\n")
        player.chmod(0o755)
        (self.folder / "config.ini").write_text(
            f"[Directories]\nMAIN={main}\nWINAMPRUN={player}\n[Options]\nSHOWMP3INFO=1\n")
        shutil.copy(orbalon, self.folder / "orbalon")
        self.log = root / "orbalon.log"
        self.process = subprocess.Popen([str(self.folder / "orbalon")], env=env,
                                        stdout=open(self.log, "w"), stderr=subprocess.STDOUT)
        self.window = Window(self.process.pid)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(self.process.pid)], capture_output=True, text=True, timeout=30)
        self.window_id = found.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window_id], check=True)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)
        said = self.log.read_text()
        if said.strip():
            print("the program said:\n" + said)


def against_a_hung_player(root, orbalon, env):
    collection = root / "collection"
    make_collection(collection)
    player = HungPlayer(root / "run")
    program = Program(root, orbalon, collection, env)
    try:
        if failures:
            return
        check("the first album", program.window.name("YearLabel"), "Год выпуска: 1987")
        clicks, ticks = [], []
        for i in range(10):
            click_cell(program.window_id, 5)  # pause
            answered(f"after strip click {i + 1}", program.window, clicks)
        for i in range(10):
            time.sleep(1.0)  # Timer2 refreshes the position once a second
            answered(f"after position refresh {i + 1}", program.window, ticks)
        print(f"hung player: answers after the clicks within {max(clicks) * 1000:.0f} ms, "
              f"after the refreshes within {max(ticks) * 1000:.0f} ms")
        check("connections the hung player took", len(player.held) > 0, True)
    finally:
        program.end()
        player.close()


def on_a_view_that_stalls(root, orbalon, stallfs, recorder_program, env):
    source = root / "collection"
    make_collection(source)
    view = root / "view"
    view.mkdir()
    flag = root / "stalled"
    mount = subprocess.Popen([stallfs, str(source), str(view), "--flag", str(flag), "--under",
                              STALLED])
    if not wait_for("the stall view mounted", lambda: (view / "Кино").exists(), 15):
        mount.kill()
        return
    recorder = Recorder(recorder_program, env)
    program = Program(root, orbalon, view, env)
    try:
        check("the first album", program.window.name("YearLabel"), "Год выпуска: 1987")
        flag.write_text("")
        # The second track: its lyrics and frame header lie on the view that stopped answering.
        program.window.focus("TracksList")
        key("Down")
        times = []
        answered("with a track's reads stalled", program.window, times)
        click_cell(program.window_id, 3)  # the whole album: its playlist is looked for there
        answered("with the album's playlist looked for", program.window, times)
        program.window.focus("MainBox")
        key("Down")
        wait_for("the other artist shown",
                 lambda: program.window.name("YearLabel") == "Год выпуска: 1988")
        answered("with the other artist shown", program.window, times)
        print(f"stalled view: answers within {max(times) * 1000:.0f} ms")
        start = time.monotonic()
        close_window(program.window_id)
        if wait_for("the window gone", lambda: not window_exists(program.window_id), EXIT_WAIT_S):
            print(f"window closed in {(time.monotonic() - start) * 1000:.0f} ms")
        flag.unlink()
        try:
            program.process.wait(EXIT_WAIT_S)
        except subprocess.TimeoutExpired:
            failures.append("ending")
            print(f"FAIL ending: the program still ran {EXIT_WAIT_S} s after the view answered")
    finally:
        flag.unlink(missing_ok=True)
        program.end()
        recorder.stop()
        subprocess.run(["fusermount3", "-u", str(view)], check=False)
        mount.wait(10)


def main():
    orbalon, stallfs, recorder_program = sys.argv[1:4]
    if not (shutil.which("fusermount3") and os.access("/dev/fuse", os.R_OK | os.W_OK)):
        print("skipped: FUSE (fusermount3, /dev/fuse) is not at hand")
        sys.exit(77)
    Atspi.set_timeout(BUS_TIMEOUT_MS, -1)
    for scenario in ("hung player", "stalled view"):
        root = pathlib.Path(tempfile.mkdtemp())
        try:
            env = program_environment(root)
            print(f"--- {scenario}")
            if scenario == "hung player":
                against_a_hung_player(root, orbalon, env)
            else:
                on_a_view_that_stalls(root, orbalon, stallfs, recorder_program, env)
        finally:
            shutil.rmtree(root, ignore_errors=True)
    report()


if __name__ == "__main__":
    main()
